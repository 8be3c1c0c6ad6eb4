#pragma once
// The text-overflow question answered by a test: always go on.
#include "envelope/EnvelopePrinter.h"

namespace envelopia::test {

class GoOn : public OverflowWarning {
public:
    bool continuePrinting(const QString &, const QString &, const QString &) override { return true; }
};

} // namespace envelopia::test
