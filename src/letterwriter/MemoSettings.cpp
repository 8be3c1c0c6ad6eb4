/*
 * Reads the letter window's options from a profile file into one structure and writes them back in
 * small groups. load() takes the whole file at once, while each store function passes writeProfile
 * only the keys of its own group. Reading and writing meet in the section and key names, which
 * have to match on both sides.
 */
#include "letterwriter/MemoSettings.h"

#include "platform/ProfileFile.h"

namespace envelopia {

namespace {

// These names are what users' files already contain, so changing one makes load() miss the value
// stored under the old name.
const QString kFontSection = QStringLiteral("STARTING FONT");
const QString kFaxSection = QStringLiteral("FAX DRIVER");
const QString kFormatSection = QStringLiteral("FORMATTING");
const QString kPageNumbering = QStringLiteral("PageNumbering");
const QString kWrap = QStringLiteral("Wrap Text to Window");
const QString kMetric = QStringLiteral("Metric Mode");

} // namespace

MemoSettings MemoSettings::load(const QString &path)
{
    const ProfileData profile = ProfileData::load(path);
    MemoSettings s;
    // Each read passes the structure's initial value as its fallback, so the defaults are kept in
    // one place, the header.
    s.font.name = readProfileText(profile, kFontSection, QStringLiteral("Font Name"), s.font.name);
    s.font.size = readProfileInt(profile, kFontSection, QStringLiteral("Font Size"), s.font.size);
    s.font.bold = readProfileBool(profile, kFontSection, QStringLiteral("Bold"), s.font.bold);
    s.font.italic = readProfileBool(profile, kFontSection, QStringLiteral("Italic"), s.font.italic);
    s.faxDriver = readProfileText(profile, kFaxSection, QStringLiteral("Fax Driver Name"), s.faxDriver);
    s.pageNumbering = readProfileBool(profile, kFormatSection, kPageNumbering, s.pageNumbering);
    s.wrapToWindow = readProfileBool(profile, kFormatSection, kWrap, s.wrapToWindow);
    s.metric = readProfileBool(profile, kFormatSection, kMetric, s.metric);
    return s;
}

void storeStartupFont(const QString &path, const StartupFont &font)
{
    // All four font keys go in one call. Their names are spelled out again here, so a change must
    // be made in load() as well.
    writeProfile(path, {{kFontSection, QStringLiteral("Font Name"), font.name},
                        {kFontSection, QStringLiteral("Font Size"), QString::number(font.size)},
                        {kFontSection, QStringLiteral("Bold"), profileBool(font.bold)},
                        {kFontSection, QStringLiteral("Italic"), profileBool(font.italic)}});
}

void storeFaxDriver(const QString &path, const QString &driver)
{
    writeProfile(path, {{kFaxSection, QStringLiteral("Fax Driver Name"), driver}});
}

void storePageNumbering(const QString &path, bool on)
{
    writeProfile(path, {{kFormatSection, kPageNumbering, profileBool(on)}});
}

void storeWrapToWindow(const QString &path, bool on)
{
    writeProfile(path, {{kFormatSection, kWrap, profileBool(on)}});
}

void storeMetric(const QString &path, bool metric)
{
    writeProfile(path, {{kFormatSection, kMetric, profileBool(metric)}});
}

} // namespace envelopia
