/*
 * Draws a Windows metafile onto a white bitmap. drawMetafile settles the size and the frame,
 * checks the header and hands the records one by one to Player, which keeps the object table,
 * current position and text colour between them. Records must be played in file order, because
 * selecting, deleting and drawing lines depend on earlier ones. Coordinates stay in the file's
 * units, and the painter's window and viewport scale them to pixels.
 */
#include "letterwriter/MetafilePicture.h"

#include "common/Cp1252.h"
#include "letterwriter/LittleEndianBytes.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <variant>
#include <vector>

namespace envelopia {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kMaxSide = 4096;
constexpr int kScreenDpi = 96;

using Bytes = LittleEndianBytes;

using GdiObject = std::variant<std::monostate, QPen, QBrush, QFont>;

class Player {
public:
    Player(const Bytes &bytes, QPainter &painter) : m_bytes(bytes), m_painter(painter) {}
    void record(quint16 function, qsizetype params, qsizetype paramBytes);

private:
    QPoint point(qsizetype at) const { return {m_bytes.s16(at + 2), m_bytes.s16(at)}; } // y comes first
    // The values are stored as bottom, right, top, left; normalized() turns a box with swapped
    // corners the right way round.
    QRect box(qsizetype at) const
    {
        return QRect(QPoint(m_bytes.s16(at + 6), m_bytes.s16(at + 4)), QPoint(m_bytes.s16(at + 2), m_bytes.s16(at))).normalized();
    }
    QPolygon polygon(qsizetype at, qsizetype paramBytes) const;
    void add(GdiObject object);

    const Bytes &m_bytes;
    QPainter &m_painter;
    std::vector<GdiObject> m_objects;
    QPoint m_position;
    QColor m_textColour = Qt::black;
};

QPolygon Player::polygon(qsizetype at, qsizetype paramBytes) const
{
    // The count comes from the file, so it is held to what the record can carry: 14 parameter
    // bytes leave room for (14 - 2) / 4 = 3 points. A negative count gives an empty polygon.
    // Unlike in point(), x comes first.
    const int count = std::min<int>(m_bytes.s16(at), int((paramBytes - 2) / 4));
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(m_bytes.s16(at + 2 + 4 * i), m_bytes.s16(at + 4 + 4 * i));
    return polygon;
}

void Player::add(GdiObject object)
{
    // A new object takes the first free slot of the table.
    for (GdiObject &slot : m_objects) {
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(object);
            return;
        }
    }
    if (m_objects.size() < 1024)
        m_objects.push_back(std::move(object));
}

void Player::record(quint16 function, qsizetype at, qsizetype paramBytes)
{
    switch (function) {
    case 0x020B: // set window origin
        m_painter.setWindow(QRect(point(at), m_painter.window().size()));
        break;
    case 0x020C: { // set window extent
        const int h = m_bytes.s16(at), w = m_bytes.s16(at + 2);
        if (w != 0 && h != 0)
            m_painter.setWindow(QRect(m_painter.window().topLeft(), QSize(w, h)));
        break;
    }
    case 0x02FA: { // create pen
        const int style = m_bytes.u16(at) & 0x0F;
        QPen pen(m_bytes.colour(at + 6), std::max<int>(1, m_bytes.s16(at + 2)));
        pen.setStyle(style == 5 ? Qt::NoPen : style == 1 ? Qt::DashLine : style == 2 ? Qt::DotLine : Qt::SolidLine);
        add(pen);
        break;
    }
    case 0x02FC: { // create brush
        const int style = m_bytes.u16(at);
        add(style == 1 ? QBrush(Qt::NoBrush) : QBrush(m_bytes.colour(at + 2)));
        break;
    }
    case 0x02FB: { // create font
        QFont font(fromCp1252(m_bytes.slice(at + 18, 32).split('\0').value(0)));
        // The height may be negative, so its sign is dropped: -12 gives 12. Zero becomes 1, since
        // Qt refuses a pixel size of 0.
        font.setPixelSize(std::clamp(std::abs(int(m_bytes.s16(at))), 1, 2000));
        font.setWeight(m_bytes.s16(at + 8) >= 700 ? QFont::Bold : QFont::Normal);
        font.setItalic(m_bytes.byte(at + 10) != 0);
        add(font);
        break;
    }
    case 0x012D: { // select object
        const quint16 index = m_bytes.u16(at);
        if (index >= m_objects.size())
            break;
        const GdiObject &object = m_objects[index];
        if (const auto *pen = std::get_if<QPen>(&object))
            m_painter.setPen(*pen);
        else if (const auto *brush = std::get_if<QBrush>(&object))
            m_painter.setBrush(*brush);
        else if (const auto *font = std::get_if<QFont>(&object))
            m_painter.setFont(*font);
        break;
    }
    case 0x01F0: { // delete object
        const quint16 index = m_bytes.u16(at);
        // The slot is emptied, not erased, so the indexes of later objects stay valid and add()
        // can fill it again. The painter holds its own copy, so a deleted object that is still
        // selected goes on drawing.
        if (index < m_objects.size())
            m_objects[index] = std::monostate{};
        break;
    }
    case 0x0209: // text colour
        m_textColour = m_bytes.colour(at);
        break;
    case 0x0214: // move to
        m_position = point(at);
        break;
    case 0x0213: { // line to
        const QPoint to = point(at);
        m_painter.drawLine(m_position, to);
        m_position = to;
        break;
    }
    case 0x041B: // rectangle
        m_painter.drawRect(box(at));
        break;
    case 0x0418: // ellipse
        m_painter.drawEllipse(box(at));
        break;
    case 0x0324: // polygon
        m_painter.drawPolygon(polygon(at, paramBytes));
        break;
    case 0x0325: // polyline
        m_painter.drawPolyline(polygon(at, paramBytes));
        break;
    case 0x0521: { // text out
        const int count = std::max<int>(0, m_bytes.s16(at));
        // The text is padded to an even length, and y and x follow it. A count of 5 takes 6 bytes,
        // which puts y at at + 8 and x at at + 10, so the record needs 12 parameter bytes.
        const qsizetype textBytes = (count + 1) & ~1;
        if (textBytes + 6 > paramBytes)
            break;
        const QString text = fromCp1252(m_bytes.slice(at + 2, count));
        const QPoint where(m_bytes.s16(at + 4 + textBytes), m_bytes.s16(at + 2 + textBytes));
        // Qt draws text with the pen, so the selected pen is kept and put back for later shapes.
        const QPen pen = m_painter.pen();
        m_painter.setPen(m_textColour);
        m_painter.drawText(QRect(where, QSize(100000, 100000)), Qt::AlignLeft | Qt::AlignTop, text);
        m_painter.setPen(pen);
        break;
    }
    default:
        break;
    }
}

} // namespace

QImage drawMetafile(const QByteArray &data)
{
    const Bytes bytes(data);
    qsizetype at = 0;
    QSize size;
    QRect frame;
    if (bytes.u32(0) == kPlaceableKey) {
        // QRect counts both corner points as inside, hence the - 1: a frame from 0 to 2880 is 2880
        // wide, which at 1440 units an inch makes 192 pixels.
        frame = QRect(QPoint(bytes.s16(6), bytes.s16(8)), QPoint(bytes.s16(10) - 1, bytes.s16(12) - 1)).normalized();
        const int inch = bytes.u16(14) > 0 ? bytes.u16(14) : 1440;
        size = QSize(int(qint64(frame.width()) * kScreenDpi / inch), int(qint64(frame.height()) * kScreenDpi / inch));
        at = 22;
    }
    const quint16 headerWords = bytes.u16(at + 2);
    if (!bytes.has(at, 18) || headerWords != 9 || (bytes.u16(at) != 1 && bytes.u16(at) != 2))
        return {};
    at += 18;
    // Without a placeable header the window extent gives the size.
    if (!size.isValid() || size.isEmpty()) {
        for (qsizetype r = at; bytes.has(r, 6);) {
            const quint32 words = bytes.u32(r);
            // The length counts 16-bit words and includes the three that hold the length and
            // function. A smaller one is damaged, and zero would keep the loop on the same record
            // for ever.
            if (words < 3)
                break;
            if (bytes.u16(r + 4) == 0x020C) {
                size = QSize(std::abs(bytes.s16(r + 8)), std::abs(bytes.s16(r + 6)));
                frame = QRect(QPoint(0, 0), size);
            }
            r += qsizetype(words) * 2;
        }
    }
    if (size.isEmpty())
        return {};
    size = size.boundedTo(QSize(kMaxSide, kMaxSide));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole frame maps onto the whole bitmap, so a size cut to kMaxSide squeezes the drawing
    // instead of cropping it.
    painter.setWindow(frame);
    painter.setViewport(QRect(QPoint(0, 0), size));
    Player player(bytes, painter);
    while (bytes.has(at, 6)) {
        const quint32 words = bytes.u32(at);
        const quint16 function = bytes.u16(at + 4);
        // Function 0 marks the end. A record that runs past the data also stops the playing, and
        // what has been drawn so far is returned.
        if (words < 3 || function == 0 || !bytes.has(at, qsizetype(words) * 2))
            break;
        player.record(function, at + 6, qsizetype(words) * 2 - 6);
        at += qsizetype(words) * 2;
    }
    return image;
}

} // namespace envelopia
