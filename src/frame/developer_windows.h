#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vesk {

namespace widgets {
class Grid;
}

struct AppContext;

// Test window for comma-separated files, opened by the Tools menu.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* txtShipId;
    QPushButton* Command1; // "Read"
    QPushButton* Command2; // "Write"
    widgets::Grid* fg;

    void Read();
    void Write();

private:
    QString path() const;
    AppContext& ctx_;
};

// Runs a typed statement and shows its result; no menu opens it.
class frmDebug : public QWidget {
    Q_OBJECT
public:
    explicit frmDebug(AppContext& ctx, QWidget* parent = nullptr);

    QPlainTextEdit* txtSQL;
    QPushButton* cmdExecute;
    widgets::Grid* fg;

    void Execute();

private:
    AppContext& ctx_;
};

// Print progress dialog; nothing shows it.
class frmPrintProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintProgress(QWidget* parent = nullptr);

    QLabel* lblStatus;
    QLabel* lblCurrentPage;
    QLabel* lblTotalPages;
    QProgressBar* ProgressBar1;
    QPushButton* btnCancel;
    bool bCancelled = false;
};

} // namespace vesk
