#ifndef ENVELOPIA_LETTER_WRITER_INTERFACE_H
#define ENVELOPIA_LETTER_WRITER_INTERFACE_H
/* The record that crosses from the main program to the letter writer
 * library, shared by both. It keeps the fields, their order and their
 * meaning: five return lines, five delivery lines, delivery lines 6 to 10,
 * the mode, and one text. On this platform each text slot is a pointer to a
 * NUL-terminated UTF-8 string owned by the caller (a null pointer is an
 * empty line); the caller keeps the strings alive until the call returns and
 * the library copies what it needs. The record is plain C so that either
 * side may be built by another compiler. */

#ifdef __cplusplus
extern "C" {
#endif

typedef const char *TFourLines[5]; /* five slots, despite the name */

typedef struct TInterFaceRec {
    TFourLines returnLines;          /* the sender */
    TFourLines deliveryLines;        /* the recipient, lines 1 to 5 */
    TFourLines furtherDeliveryLines; /* lines 6 to 10; not read by the library */
    unsigned char mode;              /* see the modes below */
    unsigned char gap[3];
    const char *text; /* mode 0: the recipient's e-mail address; mode 2: a document's full path */
} TInterFaceRec;

enum {
    LETTER_NEW = 0,      /* a new letter to the delivery address */
    LETTER_OPEN_FILE = 2 /* open the ".RTF" or ".TXT" file named by text; other values: an empty editor */
};

/* The library's one export ("RunPenwright", or "RunQuillworks" for the
 * fuller letter writer): one pointer, no result. */
typedef void (*TRunLetterWriter)(const TInterFaceRec *record);

#ifdef __cplusplus
}
#endif

#endif
