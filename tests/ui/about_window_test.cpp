#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include "fixture.h"
#include "suite.h"

namespace {

QStringList Lines(const QTextEdit& memo)
{
    QStringList lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

}  // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aboutTwiceLeavesNineLines()
    {
        StartedProgram started;
        crossover::ui::TForm3& about = started.program.Form3;
        QVERIFY(!about.isVisible());
        // Start-up builds none of its controls; the command does.
        QVERIFY(about.findChildren<QWidget*>().isEmpty());

        started.program.Form1.Oprograme1->trigger();
        about.close();
        started.program.Form1.Oprograme1->trigger();

        QCOMPARE(Lines(*about.Memo1), (QStringList{"Program pre výpočet reproduktorových výhybiek. ", "Verzia 1.0", "",
                                                   "", "Autor: Tím výpočtu výhybiek, 2026", "vyhybky@example.org", "",
                                                   "", ""}));
        QVERIFY(about.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&about));
        // All nine lines fit: the box needs no scrolling.
        QVERIFY(about.Memo1->document()->size().height() <= about.Memo1->viewport()->height());
    }

    // " O programe " brings a minimised about window back, restored and active.
    void aMinimisedWindowComesBack()
    {
        StartedProgram started;
        crossover::ui::TForm3& about = started.program.Form3;
        started.program.Form1.Oprograme1->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        about.showMinimized();
        QVERIFY(about.isMinimized());
        started.program.Form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&started.program.Form1));

        started.program.Form1.Oprograme1->trigger();

        QVERIFY(!about.isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(&about));
    }

    // A dialog frame shows no icon; the main window keeps the program icon.
    void titleBarShowsNoIcon()
    {
        StartedProgram started;
        crossover::ui::TForm3& about = started.program.Form3;
        started.program.Form1.Oprograme1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const auto visiblePixels = [](const QIcon& icon) {
            const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += qAlpha(image.pixel(x, y)) != 0;
            return count;
        };
        QCOMPARE(visiblePixels(about.windowHandle()->icon()), 0);
        QVERIFY(visiblePixels(started.program.Form1.windowHandle()->icon()) > 0);
    }

    void memoTakesNoTypingButSelects()
    {
        StartedProgram started;
        crossover::ui::TForm3& about = started.program.Form3;
        started.program.Form1.Oprograme1->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        const QString text = about.Memo1->toPlainText();
        about.Memo1->setFocus();
        QTest::keyClicks(about.Memo1, QStringLiteral("x"));
        QTest::keyClick(about.Memo1, Qt::Key_Delete);
        QCOMPARE(about.Memo1->toPlainText(), text);
        QTest::keyClick(about.Memo1, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(about.Memo1->textCursor().selectedText().startsWith(QStringLiteral("Program pre")));
    }

    // The close button is neither default nor cancel button; its mnemonic is Alt+C.
    void closeButtonKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter in the text box") << "Memo1" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("Enter on the button") << "BitBtn1" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("Escape in the text box") << "Memo1" << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("Escape on the button") << "BitBtn1" << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("Alt+C in the text box") << "Memo1" << int(Qt::Key_C) << int(Qt::AltModifier) << true;
    }

    void closeButtonKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        StartedProgram started;
        crossover::ui::TForm3& about = started.program.Form3;
        started.program.Form1.Oprograme1->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QWidget* target = about.findChild<QWidget*>(focus);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // A mnemonic presses the button with a short animation before the click.
        QTest::qWait(250);
        QCOMPARE(about.isVisible(), !closes);
        QVERIFY(started.program.Form1.isVisible());
    }
};

UI_TEST_SUITE(AboutWindowTest);

#include "about_window_test.moc"
