#pragma once
// Fixed-size records described once as a table of fields (name, byte
// offset, member), read, written and shown through that one table. The
// envelope and label settings records use it, so their byte layouts are
// stated in one place each.
#include "common/FixedText.h"
#include "common/FontSpec.h"
#include "common/LittleEndian.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <variant>

namespace envelopia {

template <class T>
struct RecordField {
    const char *name;
    qsizetype offset;
    std::variant<float T::*, quint8 T::*, qint32 T::*, TFontSpec T::*, QString T::*> member;
    int capacity = 0; // text fields only
};

// The fields of a record by name, in their byte order, for readers that
// show a record (the inspect command).
struct RecordFieldVisitor {
    virtual ~RecordFieldVisitor() = default;
    virtual void number(const char *name, double value) = 0;
    virtual void font(const char *name, const TFontSpec &font) = 0;
    virtual void text(const char *name, const QString &value) = 0;
};

namespace detail {
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers without aggregate deduction (clang before 17).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace detail

// Reads one record at `offset`; bytes missing at the end read as zero.
template <class T, std::size_t N>
T readRecord(const RecordField<T> (&fields)[N], QByteArrayView data, qsizetype offset)
{
    T r;
    for (const RecordField<T> &f : fields) {
        const qsizetype at = offset + f.offset;
        std::visit(detail::Overloaded{
                       [&](float T::*m) { r.*m = readFloat32(data, at); },
                       [&](quint8 T::*m) { r.*m = readUInt8(data, at); },
                       [&](qint32 T::*m) { r.*m = readInt32(data, at); },
                       [&](TFontSpec T::*m) { r.*m = TFontSpec::read(data, at); },
                       [&](QString T::*m) { r.*m = readFixedText(data, at, f.capacity, TextForm::MarkedSlot); },
                   },
                   f.member);
    }
    return r;
}

// Writes the record at `offset`, growing `data` to hold all `byteSize` bytes.
template <class T, std::size_t N>
void writeRecord(const RecordField<T> (&fields)[N], const T &r, qsizetype byteSize, QByteArray &data,
                 qsizetype offset)
{
    if (data.size() < offset + byteSize)
        data.append(offset + byteSize - data.size(), '\0');
    for (const RecordField<T> &f : fields) {
        const qsizetype at = offset + f.offset;
        std::visit(detail::Overloaded{
                       [&](float T::*m) { writeFloat32(data, at, r.*m); },
                       [&](quint8 T::*m) { writeUInt8(data, at, r.*m); },
                       [&](qint32 T::*m) { writeInt32(data, at, r.*m); },
                       [&](TFontSpec T::*m) { (r.*m).write(data, at); },
                       [&](QString T::*m) { writeFixedText(data, at, f.capacity, r.*m, TextForm::MarkedSlot); },
                   },
                   f.member);
    }
}

template <class T, std::size_t N>
void visitRecord(const RecordField<T> (&fields)[N], const T &r, RecordFieldVisitor &visitor)
{
    for (const RecordField<T> &f : fields) {
        std::visit(detail::Overloaded{
                       [&](float T::*m) { visitor.number(f.name, r.*m); },
                       [&](quint8 T::*m) { visitor.number(f.name, r.*m); },
                       [&](qint32 T::*m) { visitor.number(f.name, r.*m); },
                       [&](TFontSpec T::*m) { visitor.font(f.name, r.*m); },
                       [&](QString T::*m) { visitor.text(f.name, r.*m); },
                   },
                   f.member);
    }
}

} // namespace envelopia
