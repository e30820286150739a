#include <cstdlib>
#include <stdexcept>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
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

// The label that holds the message, not the one with the icon.
const QLabel* TextLabel(const QWidget& dialog)
{
    for (const auto* label : dialog.findChildren<QLabel*>())
        if (label->pixmap().isNull() && !label->text().isEmpty())
            return label;
    return nullptr;
}

// The lines the label's text is broken into.
int LinesOf(const QLabel& label) { return label.height() / label.fontMetrics().lineSpacing(); }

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

        QVERIFY(shortText->width() < halfScreen);
        QCOMPARE(LinesOf(*shortText), 1);
        QVERIFY(longText->width() <= halfScreen);
        QVERIFY(longText->width() > halfScreen * 3 / 4);
        QVERIFY(LinesOf(*longText) >= 3);
        longNotice->adjustSize();
        QVERIFY(longNotice->height() > longText->height());
    }

    void errorBox()
    {
        const auto box = BuildErrorBox(QStringLiteral("Floating point overflow."), nullptr);
        QCOMPARE(box->windowTitle(), kTitle);
        QCOMPARE(ButtonTexts(*box), QStringList{"OK"});
        QStringList texts;
        int icons = 0;
        for (const auto* label : box->findChildren<QLabel*>()) {
            if (label->pixmap().isNull())
                texts.append(label->text());
            else
                ++icons;
        }
        QCOMPARE(texts, QStringList{"Floating point overflow."});
        QCOMPARE(icons, 1);
    }

    // A message that fits on the screen stays on one line, and the OK button stands
    // in the middle, in the error box as in a notice.
    void messageOnOneLineAndButtonCentred_data()
    {
        QTest::addColumn<bool>("errorBox");
        QTest::addColumn<QString>("text");
        for (const char* message :
             {crossover::validation::kWoofer, crossover::validation::kTweeter, crossover::validation::kAttenuation,
              crossover::validation::kBaseFrequency, crossover::validation::kLowerFrequency,
              crossover::validation::kUpperFrequency, crossover::validation::kFrequencyOrder,
              crossover::validation::kMidrange})
            QTest::newRow(message) << true << QString::fromUtf8(message);
        QTest::newRow("floating point") << true << QStringLiteral("Invalid floating point operation.");
        QTest::newRow("notice") << false << QString::fromUtf8(crossover::notices::kMidrange);
    }

    void messageOnOneLineAndButtonCentred()
    {
        QFETCH(bool, errorBox);
        QFETCH(QString, text);
        const std::unique_ptr<QDialog> dialog = errorBox ? std::unique_ptr<QDialog>(BuildErrorBox(text, nullptr))
                                                         : BuildNotice(text, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QLabel* label = TextLabel(*dialog);
        QVERIFY(label != nullptr);
        QCOMPARE(LinesOf(*label), 1);
        const QPushButton* ok = dialog->findChild<QPushButton*>();
        const int middle = ok->mapTo(dialog.get(), ok->rect().center()).x();
        QVERIFY2(std::abs(middle - dialog->rect().center().x()) <= 1,
                 qPrintable(QStringLiteral("OK centred at %1 in a box %2 wide").arg(middle).arg(dialog->width())));
    }

    // Only a message wider than the screen wraps, and the box stays within the screen.
    void errorBoxWrapsAtTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QString sentence = QString::fromUtf8(crossover::validation::kFrequencyOrder);
        const auto box = BuildErrorBox((sentence + QLatin1Char(' ')).repeated(4).trimmed(), nullptr);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QLabel* label = TextLabel(*box);
        QVERIFY(LinesOf(*label) >= 2);
        QVERIFY(label->width() > screen.width() / 2);
        QVERIFY(box->frameGeometry().width() <= screen.width());
    }

    // However short the message, the box is wide enough for the program's title in
    // the title bar: in the system's title font made bold, as window managers draw it,
    // with room for a close box and an icon beside it.
    void captionFits_data()
    {
        QTest::addColumn<bool>("errorBox");
        QTest::addColumn<QString>("text");
        QTest::newRow("short error") << true << QStringLiteral("Floating point overflow.");
        QTest::newRow("empty error") << true << QString();
        QTest::newRow("short notice") << false << QStringLiteral("Zadajte!");
    }

    void captionFits()
    {
        QFETCH(bool, errorBox);
        QFETCH(QString, text);
        const std::unique_ptr<QDialog> dialog = errorBox ? BuildErrorBox(text, nullptr) : BuildNotice(text, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        const int needed = title.horizontalAdvance(kTitle) + 2 * title.height() + 16;
        QVERIFY2(dialog->width() >= needed,
                 qPrintable(QStringLiteral("%1 pixels wide, the title needs %2").arg(dialog->width()).arg(needed)));
        // OK stays in the middle of the wider box, and the text where a long one begins.
        const QPushButton* ok = dialog->findChild<QPushButton*>();
        QVERIFY(std::abs(ok->mapTo(dialog.get(), ok->rect().center()).x() - dialog->rect().center().x()) <= 1);
        const QString longText = QString::fromUtf8(crossover::validation::kFrequencyOrder).repeated(3);
        const std::unique_ptr<QDialog> wide = errorBox ? BuildErrorBox(longText, nullptr) : BuildNotice(longText, nullptr);
        wide->show();
        QVERIFY(QTest::qWaitForWindowExposed(wide.get()));
        QVERIFY(wide->width() > dialog->width());
        const QLabel* label = dialog->findChild<QLabel*>(QStringLiteral("text"));
        const QLabel* wideLabel = wide->findChild<QLabel*>(QStringLiteral("text"));
        QCOMPARE(label->mapTo(dialog.get(), QPoint()).x(), wideLabel->mapTo(wide.get(), QPoint()).x());
    }

    // Notices, the error box and the menu's drop-down speak in the windows' own font.
    void messagesAndMenuUseTheWindowsFont()
    {
        StartedProgram started;
        crossover::ui::TForm1& form = started.program.Form1;
        const QFontInfo windows(form.font());
        const auto notice = BuildNotice(QString::fromUtf8(crossover::notices::kAttenuation), &form);
        const auto box = BuildErrorBox(QStringLiteral("Floating point overflow."), &form);
        const QWidget* const shown[] = {TextLabel(*notice), notice->findChild<QPushButton*>(), TextLabel(*box),
                                        box->findChild<QPushButton*>(), form.Sbor1, form.RadioButton3};
        for (const QWidget* widget : shown) {
            const QFontInfo used(widget->font());
            QCOMPARE(used.family(), windows.family());
            QCOMPARE(used.pixelSize(), windows.pixelSize());
            QCOMPARE(used.bold(), false);
        }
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
