// The report engine: sections, fields, page model, preview, print and exports.
namespace vesk::reporting {
}
