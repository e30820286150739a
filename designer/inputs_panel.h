#pragma once

#include <array>
#include <map>
#include <vector>

#include <QWidget>

#include "design_settings.h"
#include "fields.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace crossover::designer {

// Every entry of a design, and the messages of the last calculation beside them.
// The panel only shows settings and reports edits; the window owns the design.
class InputsPanel : public QWidget {
    Q_OBJECT

public:
    explicit InputsPanel(QWidget* parent = nullptr);

    // Shows the settings; leaves an entry that already holds its text alone, so
    // that the cursor of the one being typed into stays where it is.
    void Show(const design::DesignSettings& settings);

    // The settings as the entries hold them; what the panel has no entry for
    // (title aside: notes, the coils' measured resistances) comes from `base`.
    design::DesignSettings Read(const design::DesignSettings& base) const;

    // Puts a chosen file's path into its entry, as if typed.
    void SetFile(FieldRef field, const QString& path);

    // Marks each field of a problem and writes its message beside it; clears the rest.
    void ShowProblems(const std::vector<Problem>& problems);

    QLineEdit* Entry(FieldRef field) const;
    QLineEdit* TitleEntry() const { return title_; }
    QRadioButton* TwoWay() const { return twoWay_; }
    QRadioButton* ThreeWay() const { return threeWay_; }
    QCheckBox* PadWanted() const { return pad_; }
    QCheckBox* Modelled(analysis::Driver driver) const { return modelled_[static_cast<std::size_t>(driver)]; }
    QComboBox* Series() const { return series_; }
    QComboBox* Lowpass() const { return lowpass_; }
    QCheckBox* MeasuredShown() const { return measuredShown_; }
    QComboBox* Highpass() const { return highpass_; }
    QString MessageBeside(FieldRef field) const;
    // The line under a group of entries where their messages are shown; it keeps its room when empty.
    QLabel* MessageLineOf(FieldRef field) const;

Q_SIGNALS:
    // An edit by the user; `key` tells one entry from another, so that typing
    // into one entry can become one step of undo. Negative for a switch.
    void Edited(int key);
    // The "…" beside a measurement file's entry: the window asks for the file.
    void FileWanted(FieldRef field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The entries whose messages go together, and the group's line that shows them.
    struct Row {
        std::vector<FieldRef> fields;
        QLabel* line;
        QString text;
    };

    const Row* RowOf(FieldRef field) const;
    QLineEdit* AddEntry(FieldRef field, QWidget* parent, int width = 0);
    QLabel* AddMessageLine(QGridLayout& grid, int row, int span);
    void EnableForBands();
    void Connect(QCheckBox& box);
    void AddAlignment(QComboBox*& combo, int key);
    void Follow(const QComboBox& from);
    static int KeyOf(FieldRef field);

    QLineEdit* title_;
    QRadioButton* twoWay_;
    QRadioButton* threeWay_;
    QCheckBox* pad_;
    std::map<int, QLineEdit*> entries_;  // by KeyOf
    std::map<int, QToolButton*> choosers_;  // by KeyOf, beside the measurement files' entries
    std::array<QCheckBox*, 3> modelled_{};
    QCheckBox* zobel_;
    QCheckBox* notch_;
    QComboBox* series_;
    QCheckBox* measuredShown_;
    QComboBox* lowpass_;
    QComboBox* highpass_;
    QCheckBox* ownPolarity_;
    std::array<QCheckBox*, 3> inverted_{};
    std::vector<Row> rows_;
    // A name typed into an alignment box: the other side follows when the box is left.
    bool typingAlignment_ = false;
};

}  // namespace crossover::designer
