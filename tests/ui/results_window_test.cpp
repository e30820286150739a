#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "fixture.h"
#include "suite.h"

using crossover::ResultCell;
using crossover::ui::TForm2;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QWidget* PageOf(TForm2& results, crossover::SlopePage page)
{
    return results.PageControl1->widget(static_cast<int>(page));
}

// The label that stands on the field's row at the given side, nearest to it.
QLabel* Beside(QLineEdit* field, bool left)
{
    QLabel* nearest = nullptr;
    for (auto* label : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->pixmap().isNull() && label->y() == field->y() + 2
            && (left ? label->geometry().right() < field->x() : label->x() > field->geometry().right())
            && (nearest == nullptr || std::abs(label->x() - field->x()) < std::abs(nearest->x() - field->x())))
            nearest = label;
    }
    return nearest;
}

}  // namespace

class ResultsWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Start-up builds none of its controls; a calculation that stops with an error
    // may write cells before the window ever shows, and that builds them.
    void controlsWaitForTheFirstCellWritten()
    {
        StartedProgram started;
        TForm2& results = started.program.Form2;
        QVERIFY(results.findChildren<QWidget*>().isEmpty());
        results.SetCell(ResultCell::PAD_R1, "3.99");
        QVERIFY(!results.isVisible());
        QCOMPARE(Field(results, ResultCell::PAD_R1)->text(), QStringLiteral("3.99"));
        QCOMPARE(Field(results, ResultCell::LP6_L1)->text(), QString());
    }

    void pages()
    {
        StartedProgram started;
        TForm2& results = started.program.Form2;
        results.ShowResults();
        QStringList tabs;
        for (int i = 0; i < results.PageControl1->count(); ++i)
            tabs.append(results.PageControl1->tabText(i));
        QCOMPARE(tabs, (QStringList{"6 dB/okt.", "12 dB/okt.", "18 dB/okt.", "Zníženie citlivosti vys. reproduktora"}));
        QCOMPARE(results.PageControl1->currentIndex(), 0);
        QCOMPARE(results.size(), QSize(658, 265));
        QVERIFY(results.PageControl1->tabBar()->sizeHint().width() <= results.PageControl1->width());
        // The attenuation page shows the pad panel alone: no inner tabs, no headings.
        QWidget* padPage = results.TabSheet4;
        QCOMPARE(padPage->findChildren<QTabBar*>().size(), 0);
        QStringList direct;
        for (QObject* child : padPage->children())
            direct.append(child->objectName());
        QCOMPARE(direct, QStringList{"Panel8"});
    }

    // Every cell of the core's table has its field on its own page, with its label
    // before it and its unit after it on the same row.
    void everyCellHasItsField()
    {
        StartedProgram started;
        TForm2& results = started.program.Form2;
        for (const crossover::CellInfo& info : crossover::CellTable()) {
            const QString id = Text(info.id);
            QLineEdit* field = Field(results, info.cell);
            QVERIFY2(field != nullptr, qPrintable(id));
            QVERIFY2(PageOf(results, info.page)->isAncestorOf(field), qPrintable(id));
            QCOMPARE(field->size(), QSize(65, 19));
            QVERIFY2(!field->isReadOnly(), qPrintable(id));
            QLabel* label = Beside(field, true);
            QLabel* unit = Beside(field, false);
            QVERIFY2(label != nullptr && unit != nullptr, qPrintable(id));
            QCOMPARE(label->text(), Text(info.label));
            QCOMPARE(unit->text(), Text(info.unit));
            QVERIFY2(label->geometry().right() < field->x() && field->geometry().right() < unit->x(), qPrintable(id));
            QVERIFY2(unit->geometry().right() < field->parentWidget()->width() - 2, qPrintable(id));
        }
    }

    void tabOrderOfAPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("6 dB/okt.") << 0 << QStringList{"Edit13", "Edit14", "Edit19", "Edit15"};
        QTest::newRow("12 dB/okt.") << 1
                                    << QStringList{"Edit16", "Edit17", "Edit20", "Edit23",
                                                   "Edit21", "Edit22", "Edit24", "Edit25"};
        QTest::newRow("18 dB/okt.") << 2
                                    << QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                                                   "Edit7", "Edit8", "Edit9", "Edit10", "Edit11", "Edit12"};
        QTest::newRow("attenuation") << 3 << QStringList{"Edit18", "Edit26"};
    }

    void tabOrderOfAPage()
    {
        QFETCH(int, page);
        QFETCH(QStringList, fields);
        StartedProgram started;
        TForm2& results = started.program.Form2;
        results.ShowResults();
        QVERIFY(QTest::qWaitForWindowActive(&results));
        results.PageControl1->setCurrentIndex(page);
        results.PageControl1->tabBar()->setFocus();

        QStringList visited;
        for (int i = 0; i < fields.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, fields);
    }

    void picturesAreDrawnAtTheirOwnSizeAsTheirPageFirstShows()
    {
        StartedProgram started;
        TForm2& results = started.program.Form2;
        const struct {
            int page;
            const char* name;
            QSize size;
        } pictures[] = {
            {0, "Image5", {102, 100}}, {0, "Image4", {127, 100}},  {0, "Image6", {100, 100}},
            {1, "Image10", {154, 100}}, {1, "Image11", {179, 100}}, {1, "Image12", {126, 100}},
            {2, "Image1", {169, 100}},  {2, "Image2", {221, 100}},  {2, "Image3", {139, 100}},
            {3, "Image8", {126, 100}},
        };
        const auto pixmap = [&](const char* name) { return results.findChild<QLabel*>(QLatin1String(name))->pixmap(); };
        // Written cells alone draw no picture.
        results.SetCell(ResultCell::PAD_R1, "3.99");
        for (const auto& picture : pictures)
            QVERIFY2(pixmap(picture.name).isNull(), picture.name);

        results.ShowResults();
        for (int page = 0; page < 4; ++page) {
            results.PageControl1->setCurrentIndex(page);
            for (const auto& picture : pictures) {
                if (picture.page <= page)
                    QCOMPARE(pixmap(picture.name).deviceIndependentSize().toSize(), picture.size);
                else
                    QVERIFY2(pixmap(picture.name).isNull(), picture.name);
            }
        }
    }

    void cellShowsTheBeginningOfALongText()
    {
        StartedProgram started;
        TForm2& results = started.program.Form2;
        results.ShowResults();
        const std::string text = "-1.23456789012345E-4932";
        results.SetCell(ResultCell::BP18_C4, text);
        QLineEdit* field = Field(results, ResultCell::BP18_C4);
        QCOMPARE(field->text(), QString::fromStdString(text));
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(results.PageControl1->currentIndex(), 0);
    }

    // Like the main window's entries: the window has no mnemonics, so Alt with a letter
    // types nothing; Ctrl+Alt is AltGr on Windows and still types.
    void altWithALetterTypesNothing_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        const int first = int(ResultCell::LP6_L1);
        const int pad = int(ResultCell::PAD_R2);
        QTest::newRow("D") << first << int(Qt::Key_D) << int(Qt::NoModifier) << "5d";
        QTest::newRow("Alt+D") << first << int(Qt::Key_D) << int(Qt::AltModifier) << "5";
        QTest::newRow("Alt+Shift+D") << pad << int(Qt::Key_D) << int(Qt::AltModifier | Qt::ShiftModifier) << "5";
        QTest::newRow("Alt+5") << pad << int(Qt::Key_5) << int(Qt::AltModifier) << "5";
        QTest::newRow("Ctrl+Alt+@") << first << int(Qt::Key_At) << int(Qt::ControlModifier | Qt::AltModifier) << "5@";
    }

    void altWithALetterTypesNothing()
    {
        QFETCH(int, cell);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        StartedProgram started;
        TForm2& results = started.program.Form2;
        results.ShowResults();
        QVERIFY(QTest::qWaitForWindowActive(&results));
        QLineEdit* field = Field(results, ResultCell(cell));
        results.PageControl1->setCurrentIndex(static_cast<int>(crossover::Info(ResultCell(cell)).page));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("5"));

        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(field->text(), text);
    }

    // However it was left, showing it again brings it back: a minimised window is
    // restored, raised and made active, at its place and on its page.
    void aMinimisedWindowComesBack()
    {
        StartedProgram started;
        TForm2& results = started.program.Form2;
        results.ShowResults();
        QVERIFY(QTest::qWaitForWindowActive(&results));
        results.PageControl1->setCurrentIndex(2);
        const QPoint place = results.pos();
        results.showMinimized();
        QVERIFY(results.isMinimized());
        started.program.Form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&started.program.Form1));

        results.ShowResults();

        QVERIFY(!results.isMinimized());
        QVERIFY(results.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&results));
        QCOMPARE(results.pos(), place);
        QCOMPARE(results.PageControl1->currentIndex(), 2);
    }

    void typedTextStaysUntilTheCellIsWritten()
    {
        StartedProgram started;
        TForm2& results = started.program.Form2;
        results.ShowResults();
        results.PageControl1->setCurrentIndex(3);
        QLineEdit* field = Field(results, ResultCell::PAD_R1);
        QTest::keyClicks(field, QStringLiteral("typed"));
        QCOMPARE(field->text(), QStringLiteral("typed"));
        results.SetCell(ResultCell::PAD_R1, "7.2");
        QCOMPARE(field->text(), QStringLiteral("7.2"));
    }
};

UI_TEST_SUITE(ResultsWindowTest);

#include "results_window_test.moc"
