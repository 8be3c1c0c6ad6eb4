/*
 * Gives the reader an id for a control word's spelling, so that it can switch on an enum instead
 * of comparing strings. The table is built from three lists on the first call and kept for the
 * life of the program; each later call is a single hash lookup. Spellings the reader treats alike
 * share one id.
 */
#include "letterwriter/RtfControlWords.h"

#include <QByteArray>
#include <QHash>
#include <utility>

namespace envelopia {

// The spelling must match exactly, case included, and without the backslash or the number:
// readControl() has already cut those off.
RtfWord rtfWordOf(QByteArrayView word)
{
    static const QHash<QByteArray, RtfWord> table = [] {
        QHash<QByteArray, RtfWord> t;
        // The reader drops the whole group these words stand in, nested groups included, so their
        // text does not end up in the letter.
        for (const char *skip :
             {"stylesheet", "info", "nonshppict", "themedata", "colorschememapping", "latentstyles",
              "datastore", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "pgdsctbl", "objdata",
              "annotation", "atnid", "atnauthor", "xmlnstbl", "filetbl", "pntxta", "pntxtb", "template", "author",
              "operator", "title", "subject", "keywords", "comment", "doccomm", "company", "userprops", "bkmkstart",
              "bkmkend", "panose"})
            t.insert(skip, RtfWord::SkipDestination);
        // Several spellings meet in one id where the reader makes no difference between them: \cb,
        // \chcbpat and \highlight all set the background, and a section's margins (\marglsxn)
        // overwrite the page's as \margl does. \sbkcol counts as a section without a page break.
        const std::pair<const char *, RtfWord> words[] = {
            {"fonttbl", RtfWord::FontTable}, {"colortbl", RtfWord::ColourTable}, {"pict", RtfWord::Picture},
            {"bin", RtfWord::Bin}, {"shppict", RtfWord::ShapePicture}, {"par", RtfWord::Par}, {"line", RtfWord::Line},
            {"tab", RtfWord::Tab}, {"u", RtfWord::Unicode}, {"uc", RtfWord::UnicodeSkip}, {"emdash", RtfWord::EmDash},
            {"endash", RtfWord::EnDash}, {"bullet", RtfWord::Bullet}, {"lquote", RtfWord::LeftQuote},
            {"rquote", RtfWord::RightQuote}, {"ldblquote", RtfWord::LeftDoubleQuote}, {"rdblquote", RtfWord::RightDoubleQuote},
            {"emspace", RtfWord::Space}, {"enspace", RtfWord::Space}, {"qmspace", RtfWord::Space}, {"plain", RtfWord::Plain},
            {"f", RtfWord::Font}, {"fs", RtfWord::FontSize}, {"b", RtfWord::Bold}, {"i", RtfWord::Italic},
            {"ul", RtfWord::Underline}, {"ulnone", RtfWord::UnderlineNone}, {"strike", RtfWord::Strike},
            {"cf", RtfWord::Foreground}, {"cb", RtfWord::Background}, {"chcbpat", RtfWord::Background},
            {"highlight", RtfWord::Background}, {"deff", RtfWord::DefaultFont}, {"pard", RtfWord::ParagraphDefault},
            {"ql", RtfWord::AlignLeft}, {"qc", RtfWord::AlignCentre}, {"qr", RtfWord::AlignRight}, {"qj", RtfWord::Justify},
            {"li", RtfWord::LeftIndent}, {"ri", RtfWord::RightIndent}, {"fi", RtfWord::FirstIndent}, {"tqr", RtfWord::RightTab},
            {"tqc", RtfWord::CentreTab}, {"tx", RtfWord::TabStop}, {"pagebb", RtfWord::PageBreakBefore},
            {"intbl", RtfWord::InTable}, {"trowd", RtfWord::RowDefault}, {"cellx", RtfWord::CellRight}, {"cell", RtfWord::Cell},
            {"row", RtfWord::Row}, {"paperw", RtfWord::PaperWidth}, {"paperh", RtfWord::PaperHeight},
            {"margl", RtfWord::MarginLeft}, {"margr", RtfWord::MarginRight}, {"margt", RtfWord::MarginTop},
            {"margb", RtfWord::MarginBottom}, {"headery", RtfWord::HeaderY}, {"footery", RtfWord::FooterY},
            {"facingp", RtfWord::FacingPages}, {"sb", RtfWord::SpaceBefore}, {"sa", RtfWord::SpaceAfter},
            {"sl", RtfWord::LineSpacing}, {"slmult", RtfWord::LineMultiple}, {"sbknone", RtfWord::SectionNoBreak},
            {"sbkcol", RtfWord::SectionNoBreak}, {"fldinst", RtfWord::FieldInstruction},
            {"fldrslt", RtfWord::FieldResult}, {"trleft", RtfWord::RowLeft}, {"margtsxn", RtfWord::MarginTop}, {"margbsxn", RtfWord::MarginBottom},
            {"marglsxn", RtfWord::MarginLeft}, {"margrsxn", RtfWord::MarginRight},
            {"red", RtfWord::Red}, {"green", RtfWord::Green}, {"blue", RtfWord::Blue}, {"pngblip", RtfWord::PngBlip},
            {"jpegblip", RtfWord::JpegBlip}, {"dibitmap", RtfWord::Dib}, {"wmetafile", RtfWord::Wmf},
            {"emfblip", RtfWord::Emf}, {"macpict", RtfWord::Unsupported}, {"wbitmap", RtfWord::Unsupported},
            {"picw", RtfWord::PictureWidth}, {"pich", RtfWord::PictureHeight}, {"picwgoal", RtfWord::GoalWidth},
            {"pichgoal", RtfWord::GoalHeight}, {"picscalex", RtfWord::ScaleX}, {"picscaley", RtfWord::ScaleY},
            {"falt", RtfWord::FontAlternative}, {"ansicpg", RtfWord::AnsiCodePage},
            {"fcharset", RtfWord::FontCharset}, {"cpg", RtfWord::FontCodePage}, {"page", RtfWord::Page},
            {"sect", RtfWord::Section}, {"column", RtfWord::Column}, {"listtext", RtfWord::ListText},
            {"pntext", RtfWord::ListText}, {"footnote", RtfWord::Footnote}, {"v", RtfWord::Hidden}};
        // The id does not say which header or footer it is, so the reader passes the spelling on
        // to letterPartOfWord() as well.
        for (const char *part : {"header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf"})
            t.insert(part, RtfWord::LetterPart);
        // insert() replaces an entry of the same spelling, so a word put in two lists would take
        // its id from this one, the last to be inserted.
        for (const auto &[name, id] : words)
            t.insert(name, id);
        return t;
    }();
    // fromRawData() wraps the caller's bytes without copying them, which is enough here because
    // the key is not used after the lookup.
    return table.value(QByteArray::fromRawData(word.data(), word.size()), RtfWord::Unknown);
}

} // namespace envelopia
