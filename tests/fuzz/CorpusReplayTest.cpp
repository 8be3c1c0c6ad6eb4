// Every kept fuzz input, run through its target's function without a fuzzer:
// a finding once fixed stays fixed, and every target has seeds.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace envelopia::fuzz;

// Runs each file kept for a fuzz target through that target's function, as one parameterised test
// for each entry of kTargets, so that a crash or a non-zero result shows up in an ordinary test
// run.
class CorpusReplay : public ::testing::TestWithParam<NamedTarget> {};

TEST_P(CorpusReplay, everyKeptInputRunsThroughItsTarget)
{
    const NamedTarget &target = GetParam();
    const QDir corpus(QStringLiteral(ENVELOPIA_FUZZ_DIR "corpus/") + QLatin1String(target.name));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // A missing folder also gives an empty list, and without this check the loop would pass having
    // run nothing.
    ASSERT_FALSE(files.isEmpty()) << "no seeds for " << target.name;
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(qPrintable(name));
        EXPECT_EQ(target.target(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<NamedTarget> &info) {
                             std::string name = info.param.name;
                             // gtest takes only letters, digits and underscores in these names, so
                             // dashes are replaced.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
