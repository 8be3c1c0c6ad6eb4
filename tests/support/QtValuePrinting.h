/*
 * Each overload writes one Qt value to the stream gtest hands it; they stay in the global
 * namespace, beside the Qt types, because gtest finds PrintTo by argument-dependent lookup.
 */
#pragma once
// Readable test failure output for Qt values (gtest prints values through
// PrintTo).
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
// Hex keeps unprintable bytes visible: an A and a newline print as bytes "41 0a".
inline void PrintTo(const QByteArray &bytes, std::ostream *os) { *os << "bytes \"" << bytes.toHex(' ').toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
// QRect(1, 2, 30, 40) prints as (1, 2, 30 x 40).
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << '(' << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << " x " << s.height(); }
