#pragma once

#include <QString>
#include <functional>

namespace vesk {
struct AppContext;
}

// The transfer tool's work: three sources saved as persisted-rowset XML files
// in the program's folder, and files read back from its folder temp.
namespace vesk::stock_rotation::transfer {

// Each save replaces its file whole, or leaves the old one and throws.
void saveCustomers(AppContext& ctx);  // vqa2_zq_customer_master.xml
void saveQa2Details(AppContext& ctx); // tQA2_QA2_DETAILS.xml
void saveMesView(AppContext& ctx);    // vmes_QALE.xml: six columns of the view

// Reads temp/vqa2_zq_customer_master.xml and writes nothing.
void importCustomers(AppContext& ctx);
// How far an import has read its file: bytes read of the file's bytes.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Insert the rows of temp/tQA2_QA2_DETAILS.xml, or of temp/vmes_QALE.xml into
// the program's own table vmes_QALE. The file is read as a stream; its
// columns are checked before the first row; the rows go in in one
// transaction, all or none. A value longer than its column refuses the
// file before anything is written, and so does a file whose one value or
// piece of markup is longer than any row holds, with the memory of the
// rows. Returns the number of rows; throws with a message that names the
// refused row (and the column of a value too long) on failure. `progress`
// hears every few hundred rows.
int importQa2Details(AppContext& ctx, const Progress& progress = {});
int importMesView(AppContext& ctx, const Progress& progress = {});

// The file of a source in the program's folder, and in its folder temp.
QString savedFile(const AppContext& ctx, const QString& source);
QString importFile(const AppContext& ctx, const QString& source);

} // namespace vesk::stock_rotation::transfer
