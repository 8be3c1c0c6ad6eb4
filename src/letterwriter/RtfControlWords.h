#pragma once
// The rich-text control words the reader acts on, looked up once per word;
// every other word is passed over.
#include <QByteArrayView>

namespace envelopia {

enum class RtfWord {
    Unknown, SkipDestination, FontTable, ColourTable, Picture, Bin, ShapePicture,
    // characters
    Par, Line, Tab, Unicode, UnicodeSkip, EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote,
    RightDoubleQuote, Space,
    // character attributes
    Plain, Font, FontSize, Bold, Italic, Underline, UnderlineNone, Strike, Foreground, Background, DefaultFont,
    // paragraph attributes
    ParagraphDefault, AlignLeft, AlignCentre, AlignRight, Justify, LeftIndent, RightIndent, FirstIndent,
    RightTab, CentreTab, TabStop, PageBreakBefore, InTable, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple,
    // tables
    RowDefault, RowLeft, CellRight, Cell, Row,
    // the page
    PaperWidth, PaperHeight, MarginLeft, MarginRight, MarginTop, MarginBottom, HeaderY, FooterY, FacingPages,
    // colour table and pictures
    Red, Green, Blue, PngBlip, JpegBlip, Dib, Wmf, Emf, Unsupported, PictureWidth, PictureHeight, GoalWidth, GoalHeight,
    ScaleX, ScaleY, FontAlternative,
    // code pages, breaks and list numbers
    AnsiCodePage, FontCharset, FontCodePage, Page, Section, SectionNoBreak, FieldInstruction, FieldResult, Column, ListText, LetterPart, Footnote, Hidden,
};

RtfWord rtfWordOf(QByteArrayView word);

} // namespace envelopia
