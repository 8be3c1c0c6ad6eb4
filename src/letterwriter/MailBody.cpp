/*
 * Fills a mail message's two bodies and its embedded pictures from a letter's document. The plain
 * text and the HTML are exported first; then a walk over the fragments converts each picture to
 * PNG, appends it to the message and points the HTML at it by Content-ID. The HTML is stored last
 * because the walk rewrites it.
 */
#include "letterwriter/MailBody.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

namespace envelopia {
namespace {

QByteArray pngOf(const QVariant &resource)
{
    QImage image;
    if (resource.canConvert<QImage>())
        image = resource.value<QImage>();
    // A resource may also be held as encoded file bytes, which are decoded here. What is neither
    // form stays null and gives empty bytes, and setMailBody then leaves that picture's src as it
    // was.
    if (image.isNull() && resource.typeId() == QMetaType::QByteArray)
        image.loadFromData(resource.toByteArray());
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

void setMailBody(MailMessage &message, const QTextDocument &document, const QString &domain)
{
    QString plain = document.toPlainText();
    plain.replace(QChar::ObjectReplacementCharacter, QStringLiteral("[picture]"));
    message.plainBody = plain;
    QString html = document.toHtml();
    QHash<QString, QByteArray> named; // picture name -> Content-ID
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            // A picture used twice is sent once: the replacement below already changed each src
            // with its name.
            if (named.contains(name))
                continue;
            const QByteArray png = pngOf(document.resource(QTextDocument::ImageResource, QUrl(name)));
            if (png.isEmpty())
                continue;
            const QByteArray id = QStringLiteral("picture%1.%2@%3").arg(named.size() + 1).arg(unique, domain).toUtf8();
            named.insert(name, id);
            message.pictures.append({id, "image/png", png});
            // The search uses the escaped name because toHtml writes it so; a name with an
            // ampersand would not be found raw.
            html.replace(QStringLiteral("src=\"") + name.toHtmlEscaped() + u'"',
                         QStringLiteral("src=\"cid:") + QString::fromUtf8(id) + u'"');
        }
    }
    message.htmlBody = html;
}

} // namespace envelopia
