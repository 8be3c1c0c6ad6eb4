#pragma once
// Hidden text (rich text's \v: notes, field codes, revision marks a word
// processor keeps out of sight) is never shown and always written back. The
// letter keeps it as a property of the first visible character after it,
// or of the paragraph when nothing visible follows it there.
#include <QString>
#include <QTextFormat>

namespace envelopia {

void keepHiddenText(QTextFormat &format, const QString &hidden);
QString hiddenText(const QTextFormat &format);

} // namespace envelopia
