#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace vesk {

struct AppContext;
namespace widgets {
class Grid;
}

// The shape and flow shared by the master-data windows: one window with a
// list tab (the grid of records with ADD, EDIT, DELETE and CLOSE) and an
// entry tab (the record's fields with SAVE and CANCEL). Only the program
// switches between the two tabs. Every database step of the flow runs in the
// action guard.
//
// ADD shows the entry tab and empties the fields (onAdd); EDIT and a
// double-click on the grid load the record of the current row's key (grid
// column 1) and show the entry tab; DELETE asks its question and deletes the
// current row's record; SAVE writes the fields and shows the list tab; CANCEL
// shows the list tab and empties the fields; CLOSE closes the window.
class MasterWindow : public QWidget {
    Q_OBJECT
public:
    QStackedWidget* SSTab1;
    widgets::Grid* grid;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdClose;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    enum TabIndex { ListTab = 0, EntryTab = 1 };
    int Tab() const;
    void setTab(int tab);

    // The buttons' actions, as a click runs them once a pending field check
    // has passed.
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();

    // The key of the grid's current row (column 1); empty on the header row.
    QString currentKey() const;

protected:
    MasterWindow(AppContext& ctx, const QString& name, const QString& caption, QWidget* parent);

    // A text box of the window, selecting its text when entered if asked.
    static QLineEdit* entryBox(const char* name, bool selectAllOnEntry);

    // Building: the list tab holds an optional area above the grid, the grid
    // of `gridHeightTwips`, and the buttons; the entry tab holds rows of a
    // caption and a field, then SAVE and CANCEL. Call finishLayout() last.
    void setListTop(QWidget* top);
    void setGridHeight(int twips);
    // Adds a captioned row to the entry tab; returns the row's layout for a
    // field beside the first one.
    QHBoxLayout* addEntryRow(const QString& caption, QWidget* field, int fieldWidthTwips = 3495);
    void addEntryWidget(QWidget* w);
    void finishLayout();

    // What each window adds. Every one of them runs inside the guard.
    virtual void loadList() = 0;                       // fills the grid
    virtual void clearEntry() = 0;                     // ClearControls
    virtual void onAdd() { clearEntry(); }             // after the entry tab is shown
    virtual bool canEdit() const { return true; }      // false: EDIT does nothing
    virtual void loadRecord(const QString& key) = 0;   // fills the fields when the record exists
    virtual bool saveRecord() = 0;                     // false: refused, the entry tab stays
    virtual void afterSave() { loadList(); }
    virtual QString deleteQuestion() const = 0;
    virtual void deleteRecord(const QString& key) = 0;
    virtual void afterDelete() { loadList(); }
    virtual void afterCancel() {}

    void showEvent(QShowEvent* event) override;

    AppContext& ctx_;

private:
    QWidget* listTab_;
    QWidget* entryTab_;
    QVBoxLayout* listLayout_;
    QGridLayout* entryLayout_;
    int entryRows_ = 0;
    bool placed_ = false;
};

} // namespace vesk
