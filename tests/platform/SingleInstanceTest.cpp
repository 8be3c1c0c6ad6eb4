#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace envelopia;

TEST(SingleInstance, aSecondStartHandsItsFileToTheRunningOne)
{
    const QString key = QStringLiteral("/tmp/test-data-folder-") + QUuid::createUuid().toString();
    SingleInstance later(key);
    EXPECT_FALSE(later.handOver(QStringLiteral("/books/CLUB.ADD"))) << "nobody runs yet";

    SingleInstance running(key);
    QStringList received;
    running.listen([&](const QString &file) { received << file; });
    EXPECT_TRUE(later.handOver(QStringLiteral("/books/CLUB.ADD")));
    EXPECT_TRUE(later.handOver(QString()));
    QElapsedTimer waited;
    waited.start();
    while (received.size() < 2 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(received, (QStringList{QStringLiteral("/books/CLUB.ADD"), QString()}));

    SingleInstance otherUser(key + QStringLiteral("-other"));
    EXPECT_FALSE(otherUser.handOver(QStringLiteral("/books/CLUB.ADD"))) << "each data folder has its own";
}
