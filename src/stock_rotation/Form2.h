#pragma once

#include "stock_rotation/transfer_tool.h"

#include <QWidget>

class QPushButton;

namespace vesk {
struct AppContext;
}

namespace vesk::stock_rotation {

// The transfer tool: saves the customer view, the QA2 rows and six columns
// of the manufacturing-execution view as XML files, and imports such files,
// showing the progress of a long import and the rows it took.
class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(AppContext& ctx, QWidget* parent = nullptr);

    QPushButton* Command1; // save vqa2_zq_customer_master
    QPushButton* Command2; // read the customer file
    QPushButton* Command3; // save tQA2_QA2_DETAILS
    QPushButton* Command4; // save vmes_QALE
    QPushButton* Command5; // import tQA2_QA2_DETAILS
    QPushButton* Command6; // import vmes_QALE

private:
    // An import with its progress; says at the end how many rows went in.
    void runImport(const QString& file, int (*import)(AppContext&, const transfer::Progress&));

    AppContext& ctx_;
};

} // namespace vesk::stock_rotation
