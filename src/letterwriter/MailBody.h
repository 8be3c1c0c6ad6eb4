#pragma once
// A letter's text for a mail message: plain text with "[picture]" where a
// picture stands, and HTML whose pictures are parts of the message itself,
// named by their Content-ID, so the receiver shows them without fetching
// anything.
#include "letterwriter/MailMessage.h"

class QTextDocument;

namespace envelopia {

// Fills the message's plain and HTML bodies and inline pictures from the
// document; `domain` makes the pictures' Content-IDs unique to the sender.
void setMailBody(MailMessage &message, const QTextDocument &document, const QString &domain);

} // namespace envelopia
