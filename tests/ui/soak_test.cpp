#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "errors.h"
#include "fixture.h"
#include "suite.h"

using crossover::BandChoice;
using crossover::CalculationRequest;

namespace {

// What the main window should hold, kept by the test's own reading of the
// band-choice table, and the sheet and messages the core alone produces.
class Model : public crossover::CalculationHost {
public:
    void ShowNotice(const std::string& text) override { messages.append(QStringLiteral("notice: ") + QString::fromStdString(text)); }
    void ShowResults() override { shown = true; }

    void Choose(BandChoice choice)
    {
        if (choice == request.Band)
            return;  // clicking the checked button runs nothing
        request.Band = choice;
        if (choice == BandChoice::TwoWay) {
            request.LowerFrequencyText.clear();
            request.UpperFrequencyText.clear();
            request.MidrangeImpedanceText.clear();
        } else {
            request.BaseFrequencyText.clear();
        }
    }

    void Press()
    {
        try {
            crossover::CalculateCrossover(request, sheet, *this);
        } catch (const std::exception& error) {
            messages.append(QStringLiteral("error: ") + QString::fromStdString(crossover::ErrorBoxText(error.what())));
        }
    }

    CalculationRequest request;
    crossover::TextSheet sheet;
    QStringList messages;
    bool shown = false;
};

const char* const kTexts[] = {
    "8",      "6",       "4,7",    "4.7",     "3000",    "500",    "4000",  "1000",   "0",
    "-8",     "-0",      ",",      "abc",     "",        "  12  ", "1E-4000", "1E4000", "1E4932",
    "1E4933", "1E-4999", "100000", "100001",  "1E-19",   "2E",     "1,5e3",  "99999999999999999999",
};

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoThousandPressesMatchTheCoreAlone()
    {
        const SeparatorScope comma(',');
        StartedProgram started;
        crossover::ui::TForm1& form = started.program.Form1;
        crossover::ui::TForm2& results = started.program.Form2;
        const std::array<std::pair<QLineEdit*, std::string CalculationRequest::*>, 7> entries{{
            {form.Edit8, &CalculationRequest::AttenuationText},
            {form.Edit9, &CalculationRequest::LowerFrequencyText},
            {form.Edit10, &CalculationRequest::BaseFrequencyText},
            {form.Edit11, &CalculationRequest::UpperFrequencyText},
            {form.Edit12, &CalculationRequest::WooferImpedanceText},
            {form.Edit13, &CalculationRequest::MidrangeImpedanceText},
            {form.Edit14, &CalculationRequest::TweeterImpedanceText},
        }};

        Model model;
        std::mt19937 random(20261215);
        const auto chance = [&](int percent) { return int(random() % 100) < percent; };
        for (int press = 0; press < 2000; ++press) {
            if (chance(15)) {
                const bool two = chance(50);
                QTest::mouseClick(two ? form.RadioButton3 : form.RadioButton4, Qt::LeftButton);
                model.Choose(two ? BandChoice::TwoWay : BandChoice::ThreeWay);
            }
            if (chance(20)) {
                form.CheckBox1->click();
                model.request.AttenuationWanted = !model.request.AttenuationWanted;
            }
            for (const auto& [entry, text] : entries) {
                if (entry->isReadOnly() || !chance(30))
                    continue;
                const char* typed = kTexts[random() % std::size(kTexts)];
                entry->setText(QString::fromUtf8(typed));
                model.request.*text = typed;
            }
            for (const auto& [entry, text] : entries)
                QCOMPARE(entry->text().toStdString(), model.request.*text);

            // The button, or Enter in a random entry.
            if (chance(50))
                form.BitBtn2->click();
            else
                QTest::keyClick(entries[random() % entries.size()].first, Qt::Key_Return);
            model.Press();

            QCOMPARE(started.display.shown, model.messages);
            QCOMPARE(results.isVisible(), model.shown);
            for (const crossover::CellInfo& info : crossover::CellTable())
                QCOMPARE(Field(results, info.cell)->text().toStdString(), model.sheet.Text(info.cell));
        }
        QVERIFY(form.isVisible());
    }

    void pressToResultsWindowTakesLessThanAFrame()
    {
        const SeparatorScope point('.');
        StartedProgram started;
        crossover::ui::TForm1& form = started.program.Form1;
        QTest::mouseClick(form.RadioButton4, Qt::LeftButton);
        form.Edit9->setText(QStringLiteral("500"));
        form.Edit11->setText(QStringLiteral("4000"));
        form.Edit12->setText(QStringLiteral("8"));
        form.Edit13->setText(QStringLiteral("8"));
        form.Edit14->setText(QStringLiteral("6"));
        form.Edit8->setText(QStringLiteral("6"));
        form.CheckBox1->setChecked(true);

        // Each press starts from a hidden results window, so showing it is timed too.
        // The first press of a process also builds that window and loads the picture
        // plugin: it is reported, while the presses a user makes all day are held to a frame.
        std::vector<qint64> nanoseconds;
        for (int press = 0; press < 30; ++press) {
            started.program.Form2.hide();
            QElapsedTimer timer;
            timer.start();
            form.BitBtn2->click();
            QCoreApplication::processEvents();
            nanoseconds.push_back(timer.nsecsElapsed());
            QVERIFY(started.program.Form2.isVisible());
        }
        const qint64 first = nanoseconds.front();
        std::sort(nanoseconds.begin(), nanoseconds.end());
        const qint64 median = nanoseconds[nanoseconds.size() / 2];
        qInfo("press to results window: first %.2f ms, median %.2f ms, slowest %.2f ms", first / 1e6, median / 1e6,
              nanoseconds.back() / 1e6);
        QVERIFY(median < 16'000'000);
    }
};

UI_TEST_SUITE(SoakTest);

#include "soak_test.moc"
