#pragma once
// The command ids of the viewer, their menu texts and accelerators, in the
// order the menus and the toolbar show them.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <vector>

namespace lumeno {

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE = 57651,
    ID_WINDOW_ARRANGE = 57649,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_ADD_TEXT = 32779,
    ID_ADD_ODF = 32795,
    ID_ADD_PF = 32781,
    ID_ADD_IPF = 32782,
    ID_ADD_GBCD = 32780,
    ID_ADD_LINE = 32791,
    ID_FIBRE_ALPHA = 32819,
    ID_FIBRE_GAMMA = 32818,
    ID_FIBRE_EPSILON = 32817,
    ID_FIBRE_ZETA = 32829,
    ID_FIBRE_ETA = 32830,
    ID_ADD_MAGNETIC = 32825,
    ID_ADD_LEGEND = 32794,
    ID_DELETE = 32775,
    ID_FORMAT = 32773,
    ID_ZOOM_IN = 32776,
    ID_ZOOM_OUT = 32777,
    ID_EXPORT = 32783,
    ID_EXPORT_PAGE = 32900,
    ID_DENSITOMETER = 32778,
    ID_ORIENTATION_VIEWER = 32824,
    ID_3D_ODF = 32792,
    ID_TOOL_VOLUME_IDEAL = 32815,
    ID_TOOL_VOLUME_ARBITRARY = 32816,
    ID_TOOL_ROTATE_PF = 32813,
    ID_TOOL_PF_POSITIONS = 32811,
    ID_TOOL_MILLER_EULER = 32809,
    ID_TOOL_SYMMETRICAL = 32812,
    ID_TOOL_RANDOM = 32810,
    ID_TOOL_3D_PF = 32827,
    ID_TOOL_MISORIENTATION = 32828,
    // Context menu 292: the format page of the high-resolution objects.
    ID_HODF_PLOT = 32796,
    ID_HODF_LEVELS = 32797,
    ID_HODF_DESCRIPTION = 32798,
    ID_HODF_LEGEND = 32799,
    ID_HODF_INFO = 32800,
    ID_HPF_PLOT = 32801,
    ID_HPF_LEVELS = 32802,
    ID_HPF_DESCRIPTION = 32803,
    ID_HPF_INFO = 32804,
    ID_HIPF_PLOT = 32805,
    ID_HIPF_LEVELS = 32806,
    ID_HIPF_DESCRIPTION = 32807,
    ID_HIPF_INFO = 32808,
    ID_HSL_PLOT = 32820,
    ID_HSL_LEGEND = 32821,
    ID_HSL_DATASET = 32822,
    ID_RECENT_FIRST = 57616, // four entries
    // The 2-D viewer windows of the high-resolution library, hosted as
    // document windows of this frame.
    ID_VIEWER_PF = 32910,
    ID_VIEWER_IPF = 32911,
    ID_VIEWER_ODF = 32912,
};

struct CommandInfo {
    int id;
    QString text; // menu text; the tab separates the accelerator shown
    QList<QKeySequence> keys;
    QString icon; // name for DrawIcon; empty: none
};

// Every command of the menus, the toolbar and the context menu.
const std::vector<CommandInfo>& Commands();
const CommandInfo* FindCommand(int id);

// The fibre commands: chart kind and the two constant angles.
struct FibreCommand {
    int id;
    int chartKind;
    double constant1;
    double constant2;
};
const std::vector<FibreCommand>& FibreCommands();

// Context-menu entries: (menu title, entries) per high-resolution list.
struct ContextEntry {
    int id;
    QString text;
};
const std::vector<ContextEntry>& ContextMenuEntries(int list);
QString ContextMenuTitle(int list);

} // namespace lumeno
