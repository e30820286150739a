#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>

#include "fixture.h"
#include "look.h"
#include "suite.h"

using crossover::ui::TForm1;

namespace {

const char* const kEntries[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14"};

// One line per entry: its text, its colour and whether it takes typing; then the check box.
QStringList EntryStates(TForm1& form)
{
    QStringList states;
    for (const char* name : kEntries) {
        const auto* entry = form.findChild<QLineEdit*>(QLatin1String(name));
        const QColor colour = entry->palette().color(QPalette::Base);
        QString state = QStringLiteral("%1 '%2' %3 %4")
                            .arg(QLatin1String(name), entry->text(),
                                 colour == crossover::ui::ButtonFace()     ? QStringLiteral("grey")
                                 : colour == crossover::ui::WindowColour() ? QStringLiteral("white")
                                                                           : colour.name(),
                                 entry->isReadOnly() ? QStringLiteral("read-only") : QStringLiteral("editable"));
        // A read-only entry still takes the focus and lets its text be selected.
        if (!entry->isEnabled() || !(entry->focusPolicy() & Qt::TabFocus))
            state += QStringLiteral(" unreachable");
        states.append(state);
    }
    states.append(form.CheckBox1->isChecked() ? QStringLiteral("CheckBox1 ticked") : QStringLiteral("CheckBox1 clear"));
    return states;
}

// Steps: "click <radio button>", "type <entry> <text>" (keyboard), "set <entry> <text>"
// (bypasses read-only, to see whether a handler clears what a field holds).
void RunSteps(TForm1& form, const QStringList& steps)
{
    for (const QString& step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("click")) {
            QTest::mouseClick(form.findChild<QRadioButton*>(words[1]), Qt::LeftButton);
        } else {
            auto* entry = form.findChild<QLineEdit*>(words[1]);
            if (words[0] == QLatin1String("set")) {
                entry->setText(words[2]);
            } else {
                entry->selectAll();
                QTest::keyClicks(entry, words[2]);
            }
        }
    }
}

// Pixels in the highlight colour where the menu bar draws the item.
int HighlightedPixels(QMenuBar& bar, QAction* item)
{
    const QImage image = bar.grab().toImage();
    const QColor highlight = bar.palette().color(QPalette::Highlight);
    const QRect place = bar.actionGeometry(item) & image.rect();
    int count = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            count += image.pixelColor(x, y) == highlight;
    return count;
}

QWidget* Named(TForm1& form, const char* name) { return form.findChild<QWidget*>(QLatin1String(name)); }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bandChoice_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Before the steps every entry holds its own number, typed in, and CheckBox1 is ticked.
        QTest::newRow("no choice yet")
            << QStringList{}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '9' white editable",   "Edit10 '10' white editable",
                           "Edit11 '11' white editable", "Edit12 '12' white editable", "Edit13 '13' white editable",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("two-way")
            << QStringList{"click RadioButton3"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '' grey read-only",    "Edit10 '10' white editable",
                           "Edit11 '' grey read-only",   "Edit12 '12' white editable", "Edit13 '' grey read-only",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("three-way")
            << QStringList{"click RadioButton4"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '9' white editable",   "Edit10 '' grey read-only",
                           "Edit11 '11' white editable", "Edit12 '12' white editable", "Edit13 '13' white editable",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("two-way, then three-way")
            << QStringList{"click RadioButton3", "click RadioButton4"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '' white editable",    "Edit10 '' grey read-only",
                           "Edit11 '' white editable",   "Edit12 '12' white editable", "Edit13 '' white editable",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("three-way, then two-way")
            << QStringList{"click RadioButton4", "click RadioButton3"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '' grey read-only",    "Edit10 '' white editable",
                           "Edit11 '' grey read-only",   "Edit12 '12' white editable", "Edit13 '' grey read-only",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("the two-way frequency goes on choosing three-way")
            << QStringList{"click RadioButton3", "type Edit10 3000", "click RadioButton4"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '' white editable",    "Edit10 '' grey read-only",
                           "Edit11 '' white editable",   "Edit12 '12' white editable", "Edit13 '' white editable",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("three-way values lost on two-way do not come back")
            << QStringList{"click RadioButton4", "type Edit9 500",    "type Edit11 4000",
                           "type Edit13 8",      "click RadioButton3", "click RadioButton4"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '' white editable",    "Edit10 '' grey read-only",
                           "Edit11 '' white editable",   "Edit12 '12' white editable", "Edit13 '' white editable",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("read-only entries take no typing")
            << QStringList{"click RadioButton3", "type Edit9 500", "type Edit13 8"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '' grey read-only",    "Edit10 '10' white editable",
                           "Edit11 '' grey read-only",   "Edit12 '12' white editable", "Edit13 '' grey read-only",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("clicking the checked two-way button again clears nothing")
            << QStringList{"click RadioButton3", "set Edit9 x", "set Edit13 y", "click RadioButton3"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 'x' grey read-only",   "Edit10 '10' white editable",
                           "Edit11 '' grey read-only",   "Edit12 '12' white editable", "Edit13 'y' grey read-only",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
        QTest::newRow("clicking the checked three-way button again clears nothing")
            << QStringList{"click RadioButton4", "set Edit10 x", "click RadioButton4"}
            << QStringList{"Edit8 '8' white editable",   "Edit9 '9' white editable",   "Edit10 'x' grey read-only",
                           "Edit11 '11' white editable", "Edit12 '12' white editable", "Edit13 '13' white editable",
                           "Edit14 '14' white editable", "CheckBox1 ticked"};
    }

    void bandChoice()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        StartedProgram started;
        TForm1& form = started.program.Form1;
        for (const char* name : kEntries)
            QTest::keyClicks(form.findChild<QLineEdit*>(QLatin1String(name)), QLatin1String(name).mid(4));
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);

        RunSteps(form, steps);

        QCOMPARE(EntryStates(form), expected);
        QVERIFY(started.display.shown.isEmpty());
    }

    void enterPressesTheCalculateButton_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("calculates");
        for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "RadioButton3",
                                 "RadioButton4", "CheckBox1", "BitBtn2"})
            QTest::newRow(name) << QString::fromLatin1(name) << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << "Edit12" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Enter in an entry") << "Edit12" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Shift+Enter on the button") << "BitBtn2" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Enter") << "Edit14" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Enter") << "CheckBox1" << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
        QTest::newRow("Escape in an entry") << "Edit12" << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("Escape on the button") << "BitBtn2" << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    }

    void enterPressesTheCalculateButton()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, calculates);
        StartedProgram started;
        TForm1& form = started.program.Form1;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* target = form.findChild<QWidget*>(control);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // With no band chosen, a calculation ends in the band-choice notice.
        const QStringList expected = calculates ? QStringList{QStringLiteral("notice: ")
                                                              + QString::fromUtf8(crossover::notices::kBandChoice)}
                                                : QStringList{};
        QCOMPARE(started.display.shown, expected);
        QVERIFY(form.isVisible());
    }

    void tabOrder_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QStringList>("focus");
        QTest::newRow("no band chosen") << QString() << QStringList{"Edit8",  "Edit9",  "Edit10",  "Edit11",    "Edit12",
                                                                    "Edit13", "Edit14", "BitBtn2", "CheckBox1", "Edit8"};
        QTest::newRow("three-way chosen")
            << "RadioButton4"
            << QStringList{"RadioButton4", "Edit8",  "Edit9",   "Edit10",    "Edit11",      "Edit12",
                           "Edit13",       "Edit14", "BitBtn2", "CheckBox1", "RadioButton4"};
    }

    void tabOrder()
    {
        QFETCH(QString, band);
        QFETCH(QStringList, focus);
        StartedProgram started;
        TForm1& form = started.program.Form1;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (!band.isEmpty())
            QTest::mouseClick(form.findChild<QRadioButton*>(band), Qt::LeftButton);

        QStringList visited{QApplication::focusWidget()->objectName()};
        while (visited.size() < focus.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, focus);
    }

    // The window has no mnemonics, so Alt with a letter neither types the letter nor
    // reaches the menu; Ctrl+Alt is AltGr on Windows and still types.
    void altWithALetterTypesNothing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("D") << "Edit8" << int(Qt::Key_D) << int(Qt::NoModifier) << "5d";
        QTest::newRow("Alt+D") << "Edit8" << int(Qt::Key_D) << int(Qt::AltModifier) << "5";
        QTest::newRow("Alt+Shift+D") << "Edit12" << int(Qt::Key_D) << int(Qt::AltModifier | Qt::ShiftModifier) << "5";
        QTest::newRow("Alt+S, the menu's first letter") << "Edit10" << int(Qt::Key_S) << int(Qt::AltModifier) << "5";
        QTest::newRow("Alt+O, the about command's first letter") << "Edit14" << int(Qt::Key_O) << int(Qt::AltModifier)
                                                                 << "5";
        QTest::newRow("Alt+K, the exit item's first letter") << "Edit9" << int(Qt::Key_K) << int(Qt::AltModifier) << "5";
        QTest::newRow("Alt+5") << "Edit11" << int(Qt::Key_5) << int(Qt::AltModifier) << "5";
        QTest::newRow("Ctrl+Alt+@") << "Edit13" << int(Qt::Key_At) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << "5@";
    }

    void altWithALetterTypesNothing()
    {
        QFETCH(QString, entry);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        StartedProgram started;
        TForm1& form = started.program.Form1;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* target = form.findChild<QLineEdit*>(entry);
        target->setFocus();
        QTest::keyClicks(target, QStringLiteral("5"));

        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QTest::qWait(50);
        QCOMPARE(target->text(), text);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(!started.program.Form3.isVisible());
        QVERIFY(form.isVisible());
        QVERIFY(started.display.shown.isEmpty());
    }

    // Alt alone still takes the keyboard to the menu bar, from an entry too.
    void altAloneReachesTheMenuBar()
    {
        StartedProgram started;
        TForm1& form = started.program.Form1;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Edit8->setFocus();
        QTest::keyPress(form.Edit8, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(form.Edit8, Qt::Key_Alt, Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), form.MainMenu1);
        QCOMPARE(form.MainMenu1->activeAction(), form.Sbor1->menuAction());
    }

    // While Alt alone holds the keyboard in the menu bar, the item that has it is drawn
    // highlighted, the arrows move it, keys that are no command do nothing, and Escape
    // gives the keyboard back to the entry.
    void altAloneShowsTheMenuBarHoldingTheKeyboard()
    {
        StartedProgram started;
        TForm1& form = started.program.Form1;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QMenuBar& bar = *form.MainMenu1;
        QAction* const file = form.Sbor1->menuAction();
        QAction* const about = form.Oprograme1;
        form.Edit8->setFocus();
        QTest::keyClicks(form.Edit8, QStringLiteral("5"));
        QCOMPARE(HighlightedPixels(bar, file), 0);

        QTest::keyPress(form.Edit8, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(form.Edit8, Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(HighlightedPixels(bar, file) > 0);
        QCOMPARE(HighlightedPixels(bar, about), 0);

        QTest::keyClick(&bar, Qt::Key_Right);
        QCOMPARE(HighlightedPixels(bar, file), 0);
        QVERIFY(HighlightedPixels(bar, about) > 0);
        QTest::keyClick(&bar, Qt::Key_7);
        QTest::keyClick(&bar, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(form.Edit8->text(), QStringLiteral("5"));
        QVERIFY(!started.program.Form3.isVisible());

        QTest::keyClick(&bar, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), form.Edit8);
        QCOMPARE(HighlightedPixels(bar, file), 0);
        QCOMPARE(HighlightedPixels(bar, about), 0);
        QTest::keyClicks(form.Edit8, QStringLiteral("6"));
        QCOMPARE(form.Edit8->text(), QStringLiteral("56"));
    }

    // The right-click menus of the entries, the result cells and the about text speak
    // Slovak, as everything else the program shows.
    void contextMenusSpeakSlovak()
    {
        StartedProgram started;
        started.program.Form1.Oprograme1->trigger();
        const auto texts = [](QMenu* menu) {
            QStringList list;
            for (const QAction* action : menu->actions())
                list.append(action->text());
            delete menu;
            return list;
        };
        const QStringList editable{"&Späť\tCtrl+Z",     "Zn&ovu\tCtrl+Y",  "",          "Vys&trihnúť\tCtrl+X",
                                   "&Kopírovať\tCtrl+C", "V&ložiť\tCtrl+V", "Odstrániť", "",
                                   "Vybrať všetko\tCtrl+A"};
        QCOMPARE(texts(started.program.Form1.Edit8->createStandardContextMenu()), editable);
        QCOMPARE(texts(Field(started.program.Form2, crossover::ResultCell::PAD_R1)->createStandardContextMenu()),
                 editable);
        QCOMPARE(texts(started.program.Form3.Memo1->createStandardContextMenu()),
                 (QStringList{"&Kopírovať\tCtrl+C", "", "Vybrať všetko\tCtrl+A"}));
    }

    // Beyond QLineEdit's own limit of 32767 characters, typed or set.
    void entriesTakeTextsOfAnyLength()
    {
        StartedProgram started;
        TForm1& form = started.program.Form1;
        const QString longText(100000, QLatin1Char('1'));
        for (const char* name : kEntries) {
            auto* entry = form.findChild<QLineEdit*>(QLatin1String(name));
            entry->setText(longText);
            QCOMPARE(entry->text().size(), longText.size());
            entry->end(false);
            QTest::keyClicks(entry, QStringLiteral("2"));
            QCOMPARE(entry->text().size(), longText.size() + 1);
        }
    }

    // The substitute font must not cut off or run captions into their neighbours.
    void captionsFit()
    {
        StartedProgram started;
        TForm1& form = started.program.Form1;
        for (auto* box : form.findChildren<QGroupBox*>()) {
            const int captionEnd = 8 + box->fontMetrics().horizontalAdvance(box->title());
            QVERIFY2(captionEnd <= box->width() - 4, qPrintable(box->objectName()));
        }
        for (auto* button : form.findChildren<QAbstractButton*>())
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->objectName()));
        // Each label ends before the next control of its row begins.
        const std::pair<const char*, const char*> neighbours[] = {
            {"Label15", "Label1"}, {"Label1", "Edit8"},   {"Edit8", "Label16"},  {"Label17", "Edit9"},
            {"Label18", "Edit10"}, {"Label22", "Edit11"}, {"Label23", "Edit12"}, {"Label24", "Edit13"},
            {"Label25", "Edit14"}, {"Edit14", "Label28"}, {"Edit11", "Label21"},
        };
        for (const auto& [left, right] : neighbours) {
            QWidget* first = Named(form, left);
            QWidget* second = Named(form, right);
            const int firstEnd = first->geometry().right();
            QVERIFY2(firstEnd < second->geometry().left(), qPrintable(QStringLiteral("%1 runs into %2").arg(left, right)));
        }
        for (auto* label : form.findChildren<QLabel*>())
            QVERIFY2(label->geometry().right() < label->parentWidget()->width() - 1, qPrintable(label->objectName()));
    }

    // The menu bar's overflow icon, which the program reads itself, is still the style's own.
    void menuOverflowIconIsTheStylesOwn()
    {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        const QIcon own = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        const QIcon used = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QVERIFY(!own.availableSizes().isEmpty());
        QCOMPARE(used.availableSizes(), own.availableSizes());
        for (const QSize& size : own.availableSizes())
            QCOMPARE(used.pixmap(size).toImage(), own.pixmap(size).toImage());
    }
};

UI_TEST_SUITE(MainWindowTest);

#include "main_window_test.moc"
