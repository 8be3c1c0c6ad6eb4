/*
 * Plays the records of an enhanced metafile through a QPainter onto a white bitmap.
 * drawEnhancedMetafile checks the header, works out the bitmap's size and the device rectangle it
 * shows, then steps from record to record by their stated lengths and hands each to
 * Player::record. The player carries state from one record to the next: the mapping, the created
 * objects, the current position and the text colour. Records must therefore be played in file
 * order, since an object has to be created before it can be selected. Offsets in record count from
 * the record's start, where type and length take the first eight bytes.
 */
#include "letterwriter/EnhancedMetafile.h"

#include "letterwriter/LittleEndianBytes.h"
#include "letterwriter/PictureDecoding.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <variant>

namespace envelopia {
namespace {

constexpr quint32 kSignature = 0x464D4520; // " EMF"
constexpr int kMaxSide = 4096;
constexpr int kScreenDpi = 96;

// Record types of the published enhanced-metafile format.
enum Record : quint32 {
    Header = 1, Polygon = 3, Polyline = 4, SetWindowExt = 9, SetWindowOrg = 10, SetViewportExt = 11,
    SetViewportOrg = 12, EndOfFile = 14, SetMapMode = 17, SetTextColour = 24, MoveTo = 27, SaveState = 33,
    RestoreState = 34, SelectObject = 37, CreatePen = 38, CreateBrush = 39, DeleteObject = 40, Ellipse = 42,
    Rectangle = 43, LineTo = 54, StretchDiBits = 81, CreateFont = 82, TextOutWide = 84, PolyBezier16 = 85,
    Polygon16 = 86, Polyline16 = 87, PolyPolygon16 = 91, ExtCreatePen = 95,
};

using Bytes = LittleEndianBytes;

using GdiObject = std::variant<std::monostate, QPen, QBrush, QFont>;

// The logical coordinate system in force. The extents start at 1 by 1, so switching to a scaling
// mode before extents are set leaves the scale at 1.
struct Mapping {
    int mode = 1; // text mode: a logical unit is a device unit
    QPointF windowOrigin, viewportOrigin;
    QSizeF windowExtent{1, 1}, viewportExtent{1, 1};
};

class Player {
public:
    Player(const Bytes &bytes, QPainter &painter) : m_bytes(bytes), m_painter(painter)
    {
        // What is drawn before a pen or brush is selected gets a black outline and white filling.
        // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
        m_painter.setPen(QPen(Qt::black, 0));
        m_painter.setBrush(Qt::white);
    }
    void record(quint32 type, qsizetype at, qsizetype size);
    bool drewSomething() const { return m_drawn > 0; }

private:
    void applyMapping();
    QPolygonF points16(qsizetype at, quint32 count) const;
    QRectF rect(qsizetype at) const
    {
        return QRectF(QPointF(m_bytes.s32(at), m_bytes.s32(at + 4)), QPointF(m_bytes.s32(at + 8), m_bytes.s32(at + 12)))
            .normalized();
    }
    void keep(quint32 index, GdiObject object)
    {
        // At most 4096 objects are held, so a file cannot grow the table without end; an index
        // already in the table can still be replaced when it is full.
        if (m_objects.size() < 4096 || m_objects.contains(index))
            m_objects.insert(index, std::move(object));
    }
    void select(quint32 index);

    const Bytes &m_bytes;
    QPainter &m_painter;
    QHash<quint32, GdiObject> m_objects;
    Mapping m_mapping;
    QList<Mapping> m_saved;
    QPointF m_position;
    QColor m_textColour = Qt::black;
    // Counts the drawing records played; while it is 0, drawEnhancedMetafile returns a null image
    // instead of a blank one.
    int m_drawn = 0;
};

// Rebuilds the whole transform from m_mapping after a change to any part of it. QTransform applies
// the last call first: subtract the window origin, scale, add the viewport origin. With window
// origin 50, viewport origin 10, window extent 200 and viewport extent 100, x = 150 becomes (150 -
// 50) * 0.5 + 10 = 60. A window extent of zero skips the scaling, which would divide by it.
void Player::applyMapping()
{
    const Mapping &m = m_mapping;
    QTransform t;
    t.translate(m.viewportOrigin.x(), m.viewportOrigin.y());
    // The anisotropic and isotropic modes scale by the extents; the others
    // keep a logical unit a device unit.
    if ((m.mode == 7 || m.mode == 8) && m.windowExtent.width() != 0 && m.windowExtent.height() != 0)
        t.scale(m.viewportExtent.width() / m.windowExtent.width(), m.viewportExtent.height() / m.windowExtent.height());
    t.translate(-m.windowOrigin.x(), -m.windowOrigin.y());
    // Replaces the earlier world transform; the painter's window and viewport, set in
    // drawEnhancedMetafile, still apply after it.
    m_painter.setWorldTransform(t);
}

// Reads points of two signed 16-bit numbers, four bytes each. It stops at the end of the data, so
// the polygon may hold fewer points than count.
QPolygonF Player::points16(qsizetype at, quint32 count) const
{
    QPolygonF polygon;
    for (quint32 i = 0; i < count && m_bytes.has(at + 4 * i, 4); ++i)
        polygon << QPointF(m_bytes.s16(at + 4 * i), m_bytes.s16(at + 4 * i + 2));
    return polygon;
}

void Player::select(quint32 index)
{
    // The high bit marks a stock object, which no record creates: 0x80000005 is number 5, the
    // hollow brush. Other stock numbers than those listed leave the painter as it is.
    if (index & 0x80000000) {
        // The stock objects: brushes white to black, the hollow brush, pens.
        switch (index & 0x7FFFFFFF) {
        case 0: m_painter.setBrush(Qt::white); break;
        case 1: m_painter.setBrush(Qt::lightGray); break;
        case 2: m_painter.setBrush(Qt::gray); break;
        case 3: m_painter.setBrush(Qt::darkGray); break;
        case 4: m_painter.setBrush(Qt::black); break;
        case 5: m_painter.setBrush(Qt::NoBrush); break;
        case 6: m_painter.setPen(QPen(Qt::white, 0)); break;
        case 7: m_painter.setPen(QPen(Qt::black, 0)); break;
        case 8: m_painter.setPen(Qt::NoPen); break;
        default: break;
        }
        return;
    }
    // An unknown or deleted index yields the empty alternative, which matches none of the tests
    // below, so the current pen, brush and font stay.
    const GdiObject object = m_objects.value(index);
    if (const auto *pen = std::get_if<QPen>(&object))
        m_painter.setPen(*pen);
    else if (const auto *brush = std::get_if<QBrush>(&object))
        m_painter.setBrush(*brush);
    else if (const auto *font = std::get_if<QFont>(&object))
        m_painter.setFont(*font);
}

QPen penOf(quint32 style, qreal width, const QColor &colour)
{
    // Only the low four bits are looked at, for the line pattern: 0 to 4 pick from the table
    // below, 5 draws no line, and anything higher becomes solid.
    if ((style & 0xF) == 5) // null pen
        return Qt::NoPen;
    QPen pen(colour, width);
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    pen.setStyle((style & 0xF) < 5 ? styles[style & 0xF] : Qt::SolidLine);
    return pen;
}

void Player::record(quint32 type, qsizetype at, qsizetype size)
{
    switch (type) {
    case SetMapMode: m_mapping.mode = int(m_bytes.u32(at + 8)); applyMapping(); break;
    case SetWindowExt: m_mapping.windowExtent = QSizeF(m_bytes.s32(at + 8), m_bytes.s32(at + 12)); applyMapping(); break;
    case SetWindowOrg: m_mapping.windowOrigin = QPointF(m_bytes.s32(at + 8), m_bytes.s32(at + 12)); applyMapping(); break;
    case SetViewportExt: m_mapping.viewportExtent = QSizeF(m_bytes.s32(at + 8), m_bytes.s32(at + 12)); applyMapping(); break;
    case SetViewportOrg: m_mapping.viewportOrigin = QPointF(m_bytes.s32(at + 8), m_bytes.s32(at + 12)); applyMapping(); break;
    case SaveState:
        if (m_saved.size() < 256)
            m_saved << m_mapping;
        m_painter.save();
        break;
    case RestoreState:
        // A restore without a matching save is passed over, which keeps the painter's own stack
        // from being popped when empty.
        if (!m_saved.isEmpty()) {
            m_mapping = m_saved.takeLast();
            m_painter.restore();
            applyMapping();
        }
        break;
    case SetTextColour: m_textColour = m_bytes.colour(at + 8); break;
    case CreatePen:
        keep(m_bytes.u32(at + 8), penOf(m_bytes.u32(at + 12), m_bytes.s32(at + 16), m_bytes.colour(at + 24)));
        break;
    case ExtCreatePen:
        keep(m_bytes.u32(at + 8), penOf(m_bytes.u32(at + 24), m_bytes.u32(at + 28), m_bytes.colour(at + 36)));
        break;
    case CreateBrush: {
        const quint32 style = m_bytes.u32(at + 12);
        // Style 1 is the hollow brush; every other style is painted as a solid brush in the
        // record's colour.
        keep(m_bytes.u32(at + 8), style == 1 ? QBrush(Qt::NoBrush) : QBrush(m_bytes.colour(at + 16)));
        break;
    }
    case CreateFont: {
        QFont font;
        // The font description starts at at + 12 and has 28 bytes of fields before the face name,
        // which is up to 32 UTF-16 units and ends early at a zero.
        const qsizetype face = at + 12 + 28;
        QString name;
        for (int i = 0; i < 32 && m_bytes.has(face + 2 * i, 2); ++i) {
            const char16_t c = char16_t(quint16(m_bytes.s16(face + 2 * i)));
            if (c == 0)
                break;
            name += QChar(c);
        }
        if (!name.isEmpty())
            font.setFamily(name);
        // The height may be negative in the format, so its size alone counts: -16 gives 16 pixels.
        // A height of 0 becomes 1, because Qt refuses a pixel size that is not positive.
        font.setPixelSize(std::clamp(std::abs(m_bytes.s32(at + 12)), 1, 10000));
        font.setWeight(m_bytes.s32(at + 28) >= 600 ? QFont::Bold : QFont::Normal);
        font.setItalic(m_bytes.byte(at + 32) != 0);
        font.setUnderline(m_bytes.byte(at + 33) != 0);
        keep(m_bytes.u32(at + 8), font);
        break;
    }
    case SelectObject: select(m_bytes.u32(at + 8)); break;
    case DeleteObject: m_objects.remove(m_bytes.u32(at + 8)); break;
    case MoveTo: m_position = QPointF(m_bytes.s32(at + 8), m_bytes.s32(at + 12)); break;
    case LineTo: {
        const QPointF to(m_bytes.s32(at + 8), m_bytes.s32(at + 12));
        m_painter.drawLine(m_position, to);
        m_position = to;
        ++m_drawn;
        break;
    }
    case Rectangle: m_painter.drawRect(rect(at + 8)); ++m_drawn; break;
    case Ellipse: m_painter.drawEllipse(rect(at + 8)); ++m_drawn; break;
    case Polygon:
    case Polyline: {
        const quint32 count = std::min<quint32>(m_bytes.u32(at + 24), quint32((size - 28) / 8));
        QPolygonF polygon;
        for (quint32 i = 0; i < count; ++i)
            polygon << QPointF(m_bytes.s32(at + 28 + 8 * i), m_bytes.s32(at + 32 + 8 * i));
        type == Polygon ? m_painter.drawPolygon(polygon) : m_painter.drawPolyline(polygon);
        ++m_drawn;
        break;
    }
    case Polygon16:
    case Polyline16:
    case PolyBezier16: {
        // The points start 28 bytes into the record, so a 44-byte record has room for (44 - 28) /
        // 4 = 4 of them, whatever larger count it states.
        const QPolygonF polygon = points16(at + 28, std::min<quint32>(m_bytes.u32(at + 24), quint32((size - 28) / 4)));
        if (type == Polygon16) {
            m_painter.drawPolygon(polygon);
        } else if (type == Polyline16 || polygon.size() < 4) {
            m_painter.drawPolyline(polygon);
        } else {
            // The first point starts the curve and every further three are two control points and
            // an end point. Seven points make two curves, at i = 1 and i = 4; one or two left-over
            // points are ignored. The path is stroked only, never filled.
            QPainterPath path(polygon.first());
            for (qsizetype i = 1; i + 2 < polygon.size(); i += 3)
                path.cubicTo(polygon[i], polygon[i + 1], polygon[i + 2]);
            m_painter.strokePath(path, m_painter.pen());
        }
        ++m_drawn;
        break;
    }
    case PolyPolygon16: {
        const quint32 polygons = std::min<quint32>(m_bytes.u32(at + 24), 4096);
        // The point counts of the polygons come first, four bytes each, then all points in one
        // run. With two polygons of 3 and 4 points, the first starts at at + 40 and the second at
        // at + 52.
        qsizetype point = at + 32 + 4 * qsizetype(polygons);
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (quint32 p = 0; p < polygons; ++p) {
            const quint32 count = std::min<quint32>(m_bytes.u32(at + 32 + 4 * p), quint32(size / 4));
            path.addPolygon(points16(point, count));
            path.closeSubpath();
            point += 4 * qsizetype(count);
        }
        // All polygons are filled as one path, so that with the odd-even rule one lying inside
        // another leaves a hole; drawn singly, they would cover each other.
        m_painter.drawPath(path);
        ++m_drawn;
        break;
    }
    case TextOutWide: {
        const QPointF where(m_bytes.s32(at + 36), m_bytes.s32(at + 40));
        const quint32 count = std::min<quint32>(m_bytes.u32(at + 44), 8192);
        // The text's offset counts from the start of the record, not from the end of its fixed
        // fields.
        const qsizetype text = at + qsizetype(m_bytes.u32(at + 48));
        QString string;
        for (quint32 i = 0; i < count && m_bytes.has(text + 2 * i, 2); ++i)
            string += QChar(char16_t(quint16(m_bytes.s16(text + 2 * i))));
        // Qt draws text with the pen, while the metafile keeps a separate text colour. The pen is
        // put back afterwards so that later lines keep theirs.
        const QPen pen = m_painter.pen();
        m_painter.setPen(m_textColour);
        m_painter.drawText(QRectF(where, QSizeF(100000, 100000)), Qt::AlignLeft | Qt::AlignTop, string);
        m_painter.setPen(pen);
        ++m_drawn;
        break;
    }
    case StretchDiBits: {
        // The bitmap's header and colours, then its bits, each where the
        // record says; drawn into the destination rectangle.
        const QByteArray info = m_bytes.slice(at + qsizetype(m_bytes.u32(at + 48)), m_bytes.u32(at + 52));
        const QByteArray bits = m_bytes.slice(at + qsizetype(m_bytes.u32(at + 56)), m_bytes.u32(at + 60));
        // The two parts may lie apart in the record; they are joined because decodeDib takes them
        // as one block. A bitmap it cannot decode is not counted as drawn.
        const QImage image = decodeDib(info + bits);
        if (image.isNull())
            break;
        const QRectF target(m_bytes.s32(at + 24), m_bytes.s32(at + 28), m_bytes.s32(at + 72), m_bytes.s32(at + 76));
        const QRectF source(m_bytes.s32(at + 32), m_bytes.s32(at + 36), m_bytes.s32(at + 40), m_bytes.s32(at + 44));
        m_painter.drawImage(target, image, source);
        ++m_drawn;
        break;
    }
    default:
        break;
    }
}

} // namespace

QImage drawEnhancedMetafile(const QByteArray &data)
{
    const Bytes bytes(data);
    // The first record must be a header of at least 88 bytes with the signature at offset 40; the
    // fields read below end at byte 88.
    if (bytes.u32(0) != Header || bytes.u32(40) != kSignature || bytes.u32(4) < 88)
        return {};
    // The frame in hundredths of a millimetre gives the picture's size; the
    // reference device's pixels and millimetres map it to device units.
    const QRectF frame(QPointF(bytes.s32(24), bytes.s32(28)), QPointF(bytes.s32(32), bytes.s32(36)));
    const QSizeF devicePixels(bytes.s32(72), bytes.s32(76));
    const QSizeF deviceMillimetres(bytes.s32(80), bytes.s32(84));
    if (frame.width() <= 0 || frame.height() <= 0 || devicePixels.isEmpty() || deviceMillimetres.isEmpty())
        return {};
    // 2540 hundredths of a millimetre are one inch, so a frame of 2540 by 1270 gives 96 by 48
    // pixels. Each side is limited on its own, to between 1 and 4096.
    const QSize size = QSize(int(frame.width() * kScreenDpi / 2540.0), int(frame.height() * kScreenDpi / 2540.0))
                           .boundedTo(QSize(kMaxSide, kMaxSide))
                           .expandedTo(QSize(1, 1));
    // Device pixels per hundredth of a millimetre: 1920 pixels over 480 mm give 1920 / 48000 =
    // 0.04, so a frame 2540 wide covers 101.6 device units.
    const double xScale = devicePixels.width() / (deviceMillimetres.width() * 100.0);
    const double yScale = devicePixels.height() / (deviceMillimetres.height() * 100.0);
    const QRectF device(frame.left() * xScale, frame.top() * yScale, frame.width() * xScale, frame.height() * yScale);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches the frame's device rectangle over the whole bitmap, so the player can work in the
    // device units of the file.
    painter.setWindow(device.toRect());
    painter.setViewport(image.rect());
    Player player(bytes, painter);
    qsizetype at = 0;
    for (int records = 0; bytes.has(at, 8) && records < 1000000; ++records) {
        const quint32 type = bytes.u32(at);
        const quint32 length = bytes.u32(at + 4);
        // A length below 8 could not cover type and length, and 0 would keep the loop in place. A
        // bad record ends the playing, but what was drawn before it is kept.
        if (length < 8 || length % 4 != 0 || !bytes.has(at, length) || type == EndOfFile)
            break;
        player.record(type, at, length);
        at += length;
    }
    painter.end();
    return player.drewSomething() ? image : QImage();
}

} // namespace envelopia
