/*
 * Keeps the viewer's fixed command tables: the menu and toolbar commands, the fibre presets, and
 * the context menus of the high-resolution lists. Each table is a function-local static vector. It
 * is built on the first call and returned by reference, so references and pointers into it stay
 * valid until the program ends. Commands() pairs each id with its menu text, its key bindings and
 * an icon name, and FindCommand looks an id up in it. ContextMenuEntries and ContextMenuTitle take
 * the same list number and give that list's entries and title, or an empty result for any other
 * list.
 */
#include "commands.h"

#include "display_lists.h"

namespace lumeno {

const std::vector<CommandInfo>& Commands() {
    using K = QKeySequence;
    // The text after the tab is only what the menu shows, and the keys list holds the real
    // bindings, so a changed shortcut must be edited in both places. Redo, Cut, Copy and Paste
    // bind two sequences each, with the first one matching the text. Zoom in and out bind bare +
    // and - keys. An empty icon name makes DrawIcon return an empty icon.
    static const std::vector<CommandInfo> commands = {
        {ID_FILE_NEW, "&New\tCtrl+N", {K(Qt::CTRL | Qt::Key_N)}, "new"},
        {ID_FILE_OPEN, "&Open...\tCtrl+O", {K(Qt::CTRL | Qt::Key_O)}, "open"},
        {ID_FILE_CLOSE, "&Close", {}, ""},
        {ID_FILE_SAVE, "&Save\tCtrl+S", {K(Qt::CTRL | Qt::Key_S)}, "save"},
        {ID_FILE_SAVE_AS, "Save &As...", {}, ""},
        {ID_EXPORT, "&Export ...", {}, "export"},
        {ID_EXPORT_PAGE, "Export page ...", {}, ""},
        {ID_FILE_PRINT, "&Print...\tCtrl+P", {K(Qt::CTRL | Qt::Key_P)}, "print"},
        {ID_FILE_PRINT_DIRECT, "Print to &PDF...", {}, ""},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", {}, ""},
        {ID_FILE_PRINT_SETUP, "P&rint Setup...", {}, ""},
        {ID_APP_EXIT, "E&xit", {}, ""},
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", {K(Qt::CTRL | Qt::Key_Z)}, ""},
        {ID_EDIT_REDO,
         "&Redo\tCtrl+Y",
         {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         ""},
        {ID_EDIT_CUT,
         "Cu&t\tCtrl+X",
         {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)},
         "cut"},
        {ID_EDIT_COPY,
         "&Copy\tCtrl+C",
         {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)},
         "copy"},
        {ID_EDIT_PASTE,
         "&Paste\tCtrl+V",
         {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)},
         "paste"},
        {ID_DELETE, "&Delete Object(s)\tDEL", {K(Qt::Key_Delete)}, ""},
        {ID_FORMAT, "&Format Object...", {}, ""},
        {ID_ADD_TEXT, "Add &Text\tCtrl + 0", {K(Qt::CTRL | Qt::Key_0)}, "text"},
        {ID_ADD_ODF, "Add ODF Object\tCtrl + 1", {K(Qt::CTRL | Qt::Key_1)}, "odf"},
        {ID_ADD_PF, "Add &Pole Figure\tCtrl + 2", {K(Qt::CTRL | Qt::Key_2)}, "pf"},
        {ID_ADD_IPF, "Add &Inverse Pole figure\tCtrl + 3", {K(Qt::CTRL | Qt::Key_3)}, "ipf"},
        {ID_ADD_GBCD, "Add &GBCD\tCtrl + 4", {K(Qt::CTRL | Qt::Key_4)}, "gbcd"},
        {ID_ADD_LINE, "Add Intensity Line\tCtrl + 5", {K(Qt::CTRL | Qt::Key_5)}, "line"},
        {ID_FIBRE_ALPHA, "Alfa Fiber (phi1=0, phi2=45)\tCtrl + 6", {K(Qt::CTRL | Qt::Key_6)}, ""},
        {ID_FIBRE_GAMMA, "Gamma Fiber (phi=55, phi2=45)\tCtrl + 7", {K(Qt::CTRL | Qt::Key_7)}, ""},
        {ID_FIBRE_EPSILON,
         "Epsilon Fiber (phi1=90, phi2=45)\tCtrl + 8",
         {K(Qt::CTRL | Qt::Key_8)},
         ""},
        {ID_FIBRE_ZETA, "Zeta Fiber(phi=45, phi2=0)", {}, ""},
        {ID_FIBRE_ETA, "Eta Fiber(phi1=0,phi2=0)\t", {}, ""},
        {ID_ADD_MAGNETIC,
         "Add Magnetic Energy/Torque\tCtrl + 9",
         {K(Qt::CTRL | Qt::Key_9)},
         "magnetic"},
        {ID_ADD_LEGEND, "Add Legend", {}, "legend"},
        {ID_ZOOM_IN, "Zoom in\t+", {K(Qt::Key_Plus)}, ""},
        {ID_ZOOM_OUT, "Zoom out\t-", {K(Qt::Key_Minus)}, ""},
        {ID_VIEW_TOOLBAR, "&Toolbar", {}, ""},
        {ID_VIEW_STATUS_BAR, "&Status Bar", {}, ""},
        {ID_DENSITOMETER, "&Densitometer\tCtrl+M", {K(Qt::CTRL | Qt::Key_M)}, ""},
        {ID_ORIENTATION_VIEWER, "Orientation viewer", {}, ""},
        {ID_3D_ODF, "3D_ODF", {}, ""},
        {ID_TOOL_VOLUME_IDEAL, "Volume Fraction (Ideal Orientations and Fibers)", {}, ""},
        {ID_TOOL_VOLUME_ARBITRARY, "Volume Fraction (Arbitrary Orientations)", {}, ""},
        {ID_TOOL_ROTATE_PF, "Rotate Pole Figure", {}, ""},
        {ID_TOOL_PF_POSITIONS, "Calculate Orientations' Postitions on PF", {}, ""},
        {ID_TOOL_MILLER_EULER, "Miller <--> Euler", {}, ""},
        {ID_TOOL_SYMMETRICAL, "Calculate Symmetrical Orientations", {}, ""},
        {ID_TOOL_RANDOM, "Generate Random ODF/PF File", {}, ""},
        {ID_TOOL_3D_PF, "3D Pole Figure", {}, ""},
        {ID_TOOL_MISORIENTATION, "Calculate Mis-Orientation between two grains", {}, ""},
        {ID_VIEWER_PF, "Pole Figure Display...", {}, ""},
        {ID_VIEWER_IPF, "Inverse Pole Figure Display...", {}, ""},
        {ID_VIEWER_ODF, "ODF Viewer...", {}, ""},
        {ID_WINDOW_CASCADE, "&Cascade", {}, ""},
        {ID_WINDOW_TILE, "&Tile", {}, ""},
        {ID_WINDOW_ARRANGE, "&Arrange Icons", {}, ""},
        {ID_APP_ABOUT, "&About Lumeno...", {}, "about"},
    };
    // The same vector object comes back on every call, so the addresses handed out by FindCommand
    // remain valid.
    return commands;
}

// A linear scan in table order that returns a pointer into the static vector. Ids not in the table
// give nullptr. For example, ID_HODF_PLOT and ID_RECENT_FIRST only exist in the enum or the
// context tables, so FindCommand returns nullptr for them.
const CommandInfo* FindCommand(int id) {
    for (const auto& c : Commands())
        if (c.id == id)
            return &c;
    return nullptr;
}

const std::vector<FibreCommand>& FibreCommands() {
    // Each row holds an id, a chart kind and then the two constant angles. The gamma row has chart
    // kind 8 and constants 55 and 45, which the menu text in Commands() repeats by hand. A changed
    // angle therefore has to be edited in both tables.
    static const std::vector<FibreCommand> fibres = {
        {ID_FIBRE_ALPHA, 7, 0, 45}, {ID_FIBRE_GAMMA, 8, 55, 45}, {ID_FIBRE_EPSILON, 9, 90, 45},
        {ID_FIBRE_ZETA, 10, 45, 0}, {ID_FIBRE_ETA, 11, 0, 0},
    };
    return fibres;
}

// All five statics are declared before the switch, so the first call builds every table whatever
// list it asks for.
const std::vector<ContextEntry>& ContextMenuEntries(int list) {
    static const std::vector<ContextEntry> hodf = {
        {ID_HODF_PLOT, "Plot Options ..."},
        {ID_HODF_LEVELS, "Contour Level Options ..."},
        {ID_HODF_DESCRIPTION, "Contour Description Options ..."},
        {ID_HODF_LEGEND, "Legend Options ..."},
        {ID_HODF_INFO, "ODF File Info ..."}};
    static const std::vector<ContextEntry> hpf = {
        {ID_HPF_PLOT, "Plot Options ..."},
        {ID_HPF_LEVELS, "Contour Level Options ..."},
        {ID_HPF_DESCRIPTION, "Contour Description Options ..."},
        {ID_HPF_INFO, "File Info ..."}};
    static const std::vector<ContextEntry> hipf = {
        {ID_HIPF_PLOT, "Plot Options ..."},
        {ID_HIPF_LEVELS, "Contour Level Options ..."},
        {ID_HIPF_DESCRIPTION, "Contour Description Options ..."},
        {ID_HIPF_INFO, "File Info ..."}};
    static const std::vector<ContextEntry> hsl = {{ID_HSL_PLOT, "Plot Options ..."},
                                                  {ID_HSL_LEGEND, "Legend Options ..."},
                                                  {ID_HSL_DATASET, "Data Set Options ..."}};
    // Lists without a context menu get this empty vector, so callers can loop over the result
    // without checking it first.
    static const std::vector<ContextEntry> none;
    switch (list) {
    case kListHODF:
        return hodf;
    case kListHPF:
        return hpf;
    case kListHIPF:
        return hipf;
    case kListHSL:
        return hsl;
    default:
        return none;
    }
}

// Covers the same four lists as ContextMenuEntries. Every other list gets a null QString, which is
// also empty.
QString ContextMenuTitle(int list) {
    switch (list) {
    case kListHODF:
        return "HODF";
    case kListHPF:
        return "HPF";
    case kListHIPF:
        return "HIPF";
    case kListHSL:
        return "HSL";
    default:
        return QString();
    }
}

} // namespace lumeno
