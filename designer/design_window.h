#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QThreadPool>
#include <QUndoStack>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calculation.h"
#include "design_settings.h"
#include "recent_files.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;

namespace crossover::designer {

class InputsPanel;
class PartsView;
class PlotPanel;
class UserDialogs;

// What "Nový" starts from: the two-way example of the manual.
design::DesignSettings NewDesign();

// The designer's one window: the inputs, the parts they give, and the file the
// design lives in. Every edit recalculates at once and is one step of undo.
class DesignWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit DesignWindow(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~DesignWindow() override;

    // Each asks about unsaved changes first where it would drop them; false when
    // the user cancels or the file cannot be read or written, which the user is told.
    bool New();
    bool Open();
    bool OpenFile(const QString& path);
    bool Save();
    bool SaveAs();
    // The response as crossover-calc --response writes it, by the path's ending
    // (.svg, .csv, .json), or the plot as a picture (.png). False, with the user
    // told why, when there is no response or the file cannot be written.
    bool ExportResponse(const QString& path);
    // The SPICE netlist of the page of that id (as the response files name it),
    // exact or as built, as crossover-calc --netlist writes it; false as above.
    bool ExportNetlist(const QString& path, const QString& page, bool built);

    const design::DesignSettings& Settings() const { return settings_; }
    const Calculation& Result() const { return calculation_; }
    const QString& FilePath() const { return path_; }
    QString StatusText() const;
    // The id of the page the plot shows alone ("18dB", "LR4"), as the response
    // files name it; none while it shows every page.
    std::optional<std::string> ShownPage() const;
    bool Modified() const { return !undo_.isClean(); }
    int Calculations() const { return calculations_; }

    InputsPanel& Inputs() const { return *inputs_; }
    PartsView& Parts() const { return *parts_; }
    PlotPanel& PlotArea() const { return *plot_; }
    QPlainTextEdit& Notes() const { return *notes_; }
    QUndoStack& UndoStack() { return undo_; }

    // Shows the settings and recalculates; the undo stack's commands call it.
    void Apply(const design::DesignSettings& settings);

    // Whether the tolerances' band of the last calculation is still being drawn.
    bool BandPending() const { return calculation_.BandMissing() && bandFailure_.isEmpty(); }

    // How a band is drawn, on whichever thread draws it; tests put faults and
    // delays in its way. BandOf unless set.
    using BandDrawing = std::function<analysis::ToleranceBands(const Calculation&, const std::atomic<bool>*)>;
    void DrawBandsWith(BandDrawing drawing) { drawBand_ = std::move(drawing); }

Q_SIGNALS:
    void Recalculated();
    // A band has begun to be drawn away from the window.
    void BandStarted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void OnEdited(int key);
    void OnResistanceEdited(const std::string& cellId, const QString& text);
    void OnValueEdited(const std::string& partId, const QString& text);
    void OnNotesEdited();
    void OnPlotChosen();
    void Recalculate();
    void ShowSummary();
    void StartBand();
    void OnBandDrawn(int calculation, std::shared_ptr<analysis::ToleranceBands> band, const QString& failure);
    void WaitForBand();
    void ChooseMeasurement(FieldRef field);
    void WatchMeasurements();
    QString DesignFolder() const;
    QString MeasurementsFolder() const;
    void ResetTo(const design::DesignSettings& settings, const QString& path);
    bool SaveTo(const QString& path);
    bool KeepChangesOrDiscard();
    void UpdateTitle();
    void FillRecentMenu();
    void Export(const char* extension, const QString& filter);
    void AskAndExportNetlist();
    QString SuggestedExportName() const;
    bool ExportFailed(const QString& why);
    QString DisplayName() const;

    // Typing into the notes is one step of undo, as into any entry.
    static constexpr int kNotesKey = 1001;

    UserDialogs& dialogs_;
    design::DesignSettings settings_;
    Calculation calculation_;
    // The last calculation with curves, while the design is wrong; none while it is right.
    std::unique_ptr<Calculation> lastAnalysed_;
    QString path_;
    QUndoStack undo_;
    QFileSystemWatcher watcher_;
    QStringList measured_;  // the measured files of the design, absolute
    RecentFiles recent_;
    int calculations_ = 0;
    // One band at a time, drawn away from the typing; a newer calculation stops
    // the one running and waits for it to end. The stop is there while a band runs.
    QThreadPool bands_;
    std::shared_ptr<std::atomic<bool>> bandStop_;
    // Why the last calculation's band could not be drawn; empty while it can be.
    QString bandFailure_;
    BandDrawing drawBand_;

    InputsPanel* inputs_;
    PartsView* parts_;
    PlotPanel* plot_;
    QPlainTextEdit* notes_;
    QTabWidget* lower_;
    QSplitter* right_;
    QLabel* status_;
    QMenu* recentMenu_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};

}  // namespace crossover::designer
