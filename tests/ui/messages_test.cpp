#include <stdexcept>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "errors.h"
#include "fixture.h"
#include "procedure.h"
#include "suite.h"

using crossover::ui::BuildErrorBox;
using crossover::ui::BuildNotice;

namespace {

const QString kTitle = QStringLiteral("Výpočet reproduktorovej výhybky");

QStringList ButtonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const auto* button : dialog.findChildren<QPushButton*>())
        texts.append(button->text());
    return texts;
}

}  // namespace

class MessagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void notice()
    {
        const QString text = QString::fromUtf8(crossover::notices::kAttenuation);
        const auto notice = BuildNotice(text, nullptr);
        QCOMPARE(notice->windowTitle(), kTitle);
        QCOMPARE(ButtonTexts(*notice), QStringList{"OK"});
        QVERIFY(notice->findChild<QPushButton*>()->isDefault());
        QStringList labels;
        for (const auto* label : notice->findChildren<QLabel*>()) {
            QVERIFY2(label->pixmap().isNull(), "a notice has no icon");
            labels.append(label->text());
        }
        QCOMPARE(labels, QStringList{text});
    }

    void noticeClosesOn_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void noticeClosesOn()
    {
        QFETCH(int, key);
        const auto notice = BuildNotice(QString::fromUtf8(crossover::notices::kImpedance), nullptr);
        notice->open();
        QVERIFY(QTest::qWaitForWindowActive(notice.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!notice->isVisible());
    }

    // A long text is broken within half the screen width: the notice grows in height.
    void longNoticeGrowsInHeight()
    {
        const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
        const QString sentence = QString::fromUtf8(crossover::notices::kAttenuation);
        const auto shortNotice = BuildNotice(sentence, nullptr);
        const auto longNotice = BuildNotice((sentence + QLatin1Char(' ')).repeated(12).trimmed(), nullptr);
        const QLabel* shortText = shortNotice->findChild<QLabel*>();
        const QLabel* longText = longNotice->findChild<QLabel*>();
        const int lineHeight = shortText->fontMetrics().height();

        QVERIFY(shortText->width() < halfScreen);
        QCOMPARE(shortText->height(), lineHeight);
        QVERIFY(longText->width() <= halfScreen);
        QVERIFY(longText->width() > halfScreen * 3 / 4);
        QVERIFY(longText->height() >= 3 * lineHeight);
        longNotice->adjustSize();
        QVERIFY(longNotice->height() > longText->height());
    }

    void errorBox()
    {
        const auto box = BuildErrorBox(QStringLiteral("Floating point overflow."), nullptr);
        QCOMPARE(box->windowTitle(), kTitle);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->text(), QStringLiteral("Floating point overflow."));
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->buttons().size(), 1);
    }

    // What an escaping error shows: the message, with a full stop unless it ends at or
    // below one; nothing when the handler returns normally.
    void runHandler_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing") << 0 << QStringList{};
        QTest::newRow("validation") << 1 << QStringList{"error: Horná deliaca frekvencia musí byť väčšia ako dolná deliaca frekvencia!"};
        QTest::newRow("floating point") << 2 << QStringList{"error: Floating point division by zero."};
        QTest::newRow("other std::exception") << 3 << QStringList{"error: disk full."};
        QTest::newRow("empty message") << 4 << QStringList{"error: "};
    }

    void runHandler()
    {
        QFETCH(int, thrown);
        QFETCH(QStringList, shown);
        RecordingDisplay display;
        crossover::ui::RunHandler(display, [thrown] {
            switch (thrown) {
            case 1: throw crossover::Exception(crossover::validation::kFrequencyOrder);
            case 2: throw crossover::EZeroDivide();
            case 3: throw std::runtime_error("disk full");
            case 4: throw crossover::Exception("");
            default: break;
            }
        });
        QCOMPARE(display.shown, shown);
    }
};

UI_TEST_SUITE(MessagesTest);

#include "messages_test.moc"
