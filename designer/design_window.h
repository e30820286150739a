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
#include "optimisation.h"
#include "comparison.h"
#include "design_settings.h"
#include "recent_files.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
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
    // The build sheet of the page of that id, by the path's ending: the whole
    // sheet as .pdf (A4) or .svg, the bill of materials as .csv; false as above.
    bool ExportBuildSheet(const QString& path, const QString& page);

    // Fits the parts of the page of that id to the target in the background; the
    // result is one step of undo and the status line gives the deviations before
    // and after. False, with the status line saying why, when it cannot start.
    bool Optimise(const QString& page);
    void CancelOptimisation() { optimisation_.Stop(); }
    bool OptimisationRunning() const { return optimisation_.Running(); }

    // What the design is compared with, drawn beside its curves through every
    // edit until cleared: a reference (its curves kept now, or another design
    // file's) and a measurement of the finished loudspeaker over the sums. Each
    // false, with the user told why, when there are no curves or the file cannot be used.
    bool KeepAsReference();
    bool OpenReference(const QString& path);
    void ClearReference();
    bool OverlayMeasurement(const QString& path);
    void ClearOverlay();
    void ShowOverlayDifference(bool shown);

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
    void OptimisationEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildComparisonMenu();
    // The reference's curves on the calculation's grid (analysed anew where the
    // grid changed) and the measurement, into its report.
    void Compare(Calculation& calculation);
    void ShowCurves();
    void UpdateComparisonActions();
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
    void AskAndExportBuildSheet();
    // The page a build sheet is made of; empty when the user declines to choose.
    QString BuildSheetPage();
    QString PageToOptimise();
    // The page shown alone when it is one of `pages`, else the one the user chooses; empty when they decline.
    QString ShownPageOrAsk(const QString& question, const QStringList& pages);
    void OnOptimisationEnded(const design::DesignSettings& from, const std::optional<optimise::Result>& result,
                             const QString& failure);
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
    Optimisation optimisation_;
    QString optimisationSummary_;  // of the step just made, until the next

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
    QAction* optimiseAction_ = nullptr;
    QPushButton* optimiseButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;

    struct Reference {
        design::DesignSettings settings;  // as calculated
        std::string folder;               // its measured files' names are from
        engine::ReferenceResponse curves;
        std::shared_ptr<engine::MeasurementStore> store = std::make_shared<engine::MeasurementStore>();
    };
    std::optional<Reference> reference_;
    QString overlayPath_;  // empty without one
    bool overlayDifference_ = false;
    QAction* clearReference_ = nullptr;
    QAction* clearOverlay_ = nullptr;
    QAction* difference_ = nullptr;
};

}  // namespace crossover::designer
