/*
 * Words the question asked when text does not fit its place, and finds the logo picture a job
 * draws. The two functions share no state; the first builds text and leaves the asking to its
 * caller.
 */
#include "printing/PrintJobs.h"

#include "contentlists/BuiltinLogos.h"
#include "contentlists/LogoFiles.h"
#include "platform/PrintCanvas.h"

#include <QFileInfo>

namespace envelopia {

QStringList overflowWarningLines(const QString &item, const QString &textWord, const QString &line)
{
    QStringList lines{QStringLiteral("There may not be enough room on the ") + item + QStringLiteral(" to print") +
                      QStringLiteral(" the selected ") + textWord + QStringLiteral(" using the selected font.")};
    // An empty line adds nothing, so no bare pair of brackets appears in the message.
    if (!line.isEmpty())
        lines << QStringLiteral("( ") + line + QStringLiteral(" )");
    lines << QString() << QStringLiteral("To alleviate the situation, you can:")
          << QStringLiteral("1.   Use a smaller font for this ") + item + QStringLiteral(", using the Font Menu")
          << QStringLiteral("2.   Move the ") + textWord + QStringLiteral(" to the left for this ") + item +
                 QStringLiteral(", using the Configure Menu")
          << QStringLiteral("3.   Abbreviate the ") + textWord + QStringLiteral(" text as necessary.") << QString()
          << QStringLiteral("Continue to print?");
    return lines;
}

QImage loadLogoPicture(const QString &logoFile)
{
    // Both cases return early, so the reader below is given only the name of a file that was found
    // on the disk.
    if (logoFile.isEmpty() || !QFileInfo::exists(logoFile))
        return drawDoveLogo();
    QString error;
    const std::optional<QImage> picture = readLogoPicture(logoFile, &error);
    if (!picture)
        throw PrintError(QStringLiteral("The logo picture cannot be used: ") + error);
    return *picture;
}

} // namespace envelopia
