#pragma once
// Help pages shipped in the program folder's "help" folder, one page per
// topic number ("44.html"), with "index.html" as the contents.
#include <QString>

namespace envelopia {

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void showTopic(int topic) = 0;
    virtual void showContents() = 0;
    virtual void closeAll() = 0;
};

// The page of a topic; the contents page when the topic has none.
QString helpPagePath(const QString &programFolder, int topic);
QString helpContentsPath(const QString &programFolder);

} // namespace envelopia
