/*
 * Builds and runs a three-page setup dialog (site grid, display options, broker fields) whose
 * controls are public so outside code fills them and reads them back. The constructor builds every
 * page in design units through FUnits, which turns the design's numbers into pixels for the
 * current font. Outside code then loads rows with SetSite, attaches per-column rules and choice
 * lists, and may lock pages. The rules, kept in FRules, colour unreadable cells through MarkCell
 * on every edit. accept() checks those rules and the broker rule before letting the dialog close.
 */
#include "views/ViewSetup.h"

#include "platform/HotTabStyle.h"
#include "platform/MessageBox.h"
#include "platform/RadioGroup.h"
#include "platform/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Design-unit size of the dialog's client area; the constructor also uses half of each as the
// minimum, so 519 and 315 give 259 and 157 units by integer division.
constexpr int ClientWidth = 519;
constexpr int ClientHeight = 315;
// The site's zoom has no column: it rides as item data on the title cell, so SetSite and Site
// carry it whenever rows are copied during moves and removal.
constexpr int ZoomRole = Qt::UserRole;
const QString ManagedText = QStringLiteral("Your administrator manages these settings.");

// Fixed 65 by 25 units. With autoDefault off, a focused button does not become the Enter target,
// so Enter keeps going to OK rather than, say, Remove.
QPushButton* AddButton(const TDialogUnits& units, QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(units.X(65), units.Y(25));
    button->setAutoDefault(false);
    return button;
}

// Placed absolutely, with no layout, so adjustSize is what makes the box wide enough for its
// caption.
QCheckBox* AddCheckBox(const TDialogUnits& units, QWidget* parent, const QString& name, const QString& caption,
                       int left, int top)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->move(units.X(left), units.Y(top));
    box->adjustSize();
    return box;
}

// The field is 49 by 22 units, and its "sec." label sits 6 units past its right edge and 4 lower.
// With left 88 the label lands at x 143. Only the field is returned; the label belongs to the
// parent.
TSpinEdit* AddNumberField(const TDialogUnits& units, QWidget* parent, const QString& name, int left, int top)
{
    auto* field = new TSpinEdit(parent);
    field->setObjectName(name);
    field->setGeometry(units.Rect(left, top, 49, 22));
    auto* unit = new QLabel(QStringLiteral("sec."), parent);
    unit->move(units.X(left + 49 + 6), units.Y(top + 4));
    unit->adjustSize();
    return field;
}

} // namespace

// FUnits is built from the font metrics in the initialiser list, so every size in the body already
// follows the dialog's font.
TfrmSetup::TfrmSetup() : FUnits(fontMetrics())
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    // The design's size to begin with; it grows with a long site list in the user's hand, and
    // shrinks to a small screen with OK and Cancel still in reach (the pages scroll).
    resize(FUnits.X(ClientWidth), FUnits.Y(ClientHeight));
    // Half the design size in each direction; the scroll area and the growing site grid absorb the
    // rest.
    setMinimumSize(FUnits.X(ClientWidth / 2), FUnits.Y(ClientHeight / 2));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Stretch 1 gives all spare height to the pages, so the button row keeps its fixed height at
    // the bottom.
    layout->addWidget(PageControl1, 1);
    THotTabStyle::Apply(PageControl1->tabBar());
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    // Its groups lie where the design has them; a small dialog scrolls them.
    auto* display = new QScrollArea;
    display->setFrameShape(QFrame::NoFrame);
    display->setWidget(new QWidget);
    // TabSheet2 is the scroll area itself, not a plain page; BuildDisplayPage casts it back to
    // reach the inner widget, so it must stay a QScrollArea.
    TabSheet2 = display;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Sites"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Display"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Remote"));
    // The pages are filled only after all three tab widgets exist, because each builder parents
    // its controls to its TabSheet pointer.
    BuildSitesPage();
    BuildDisplayPage();
    BuildRemotePage();

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setFixedSize(FUnits.X(65), FUnits.Y(25));
    // OK is the default button, so Enter anywhere in the dialog accepts it. keyPressEvent takes
    // Enter first while a grid cell is being edited.
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setFixedSize(FUnits.X(65), FUnits.Y(25));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, FUnits.Y(9), FUnits.X(8), FUnits.Y(8));
    buttons->setSpacing(FUnits.X(7));
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // accept is virtual, so this connection runs the override that checks the entries before
    // closing.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The page tabs are as wide as the design has them, and share a narrower dialog.
void TfrmSetup::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each tab gets the smaller of 172 units and an equal share of the width less 2 pixels. At 400
    // px with 3 tabs that is 398 / 3 = 132 px. qMax keeps the divisor at least 1 with no tabs.
    const int width = qMin(FUnits.X(172), (event->size().width() - 2) / qMax(PageControl1->count(), 1));
    // A style sheet set again polishes the bar again: only when the width changes.
    if (width != FTabWidth) {
        // FTabWidth starts at 0, so the first resize always sets the sheet.
        FTabWidth = width;
        PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; font-weight: bold; }").arg(width));
    }
}

void TfrmSetup::showEvent(QShowEvent* event)
{
    // Available geometry leaves out panels and task bars, so the dialog fits the usable area.
    const QRect screen = this->screen()->availableGeometry();
    // The frame is the decoration size. Shrinking the client by it keeps the whole window on
    // screen: on a 1024×600 area with a 2×30 frame the client is capped at 1022×570.
    const QSize frame = frameGeometry().size() - size();
    resize(size().boundedTo(screen.size() - frame));
    // Centres the outer frame, not the client, on the available area; this runs at every showing,
    // not just the first.
    move(screen.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    QDialog::showEvent(event);
}

void TfrmSetup::BuildSitesPage()
{
    // Nine columns, one per TSiteColumn value, in that order.
    sgSites = new QTableWidget(0, 9, TabSheet1);
    sgSites->setObjectName(QStringLiteral("sgSites"));
    // Widths in design units, indexed by TSiteColumn.
    const int columns[] = {60, 84, 30, 42, 58, 42, 42, 34, 42};
    for (int column = 0; column < 9; ++column)
        sgSites->setColumnWidth(column, FUnits.X(columns[column]));
    sgSites->verticalHeader()->hide();
    // The minimum is set with the default so rows can't shrink below 16 units.
    sgSites->verticalHeader()->setDefaultSectionSize(FUnits.Y(16));
    sgSites->verticalHeader()->setMinimumSectionSize(FUnits.Y(16));
    sgSites->horizontalHeader()->setSectionsMovable(false);
    sgSites->horizontalHeader()->setSectionsClickable(false);
    sgSites->setShowGrid(true);
    sgSites->setSelectionMode(QAbstractItemView::SingleSelection);
    sgSites->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The same trigger set is restored by SetSitesLocked when unlocking; the two must stay alike.
    sgSites->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Every column keeps its width; a narrow dialog scrolls them.
    sgSites->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab leads on to the buttons and OK; the arrows move between cells.
    sgSites->setTabKeyNavigation(false);
    // Every edit re-checks the edited cell against its column's rule.
    connect(sgSites, &QTableWidget::itemChanged, this, &TfrmSetup::MarkCell);
    sgSites->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Button1 = AddButton(FUnits, TabSheet1, QStringLiteral("Button1"), QStringLiteral("&Up"));
    Button2 = AddButton(FUnits, TabSheet1, QStringLiteral("Button2"), QStringLiteral("&Down"));
    Button3 = AddButton(FUnits, TabSheet1, QStringLiteral("Button3"), QStringLiteral("&Add"));
    Button4 = AddButton(FUnits, TabSheet1, QStringLiteral("Button4"), QStringLiteral("&Remove"));
    btnExport = AddButton(FUnits, TabSheet1, QStringLiteral("btnExport"), QStringLiteral("E&xport…"));
    btnImport = AddButton(FUnits, TabSheet1, QStringLiteral("btnImport"), QStringLiteral("&Import…"));
    auto* page = new QGridLayout(TabSheet1);
    page->setContentsMargins(0, 0, FUnits.X(4), 0);
    page->setHorizontalSpacing(FUnits.X(12));
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, FUnits.Y(8), 0, 0);
    // The gap follows each button: 6 units after Down and after Remove split the buttons into
    // pairs (move, add/remove, export/import).
    for (const auto& [button, gap] : {std::pair(Button1, 0), std::pair(Button2, 6), std::pair(Button3, 0),
                                      std::pair(Button4, 6), std::pair(btnExport, 0), std::pair(btnImport, 0)}) {
        column->addWidget(button);
        column->addSpacing(FUnits.Y(gap));
    }
    // The stretch keeps the buttons packed at the top however tall the grid gets.
    column->addStretch(1);
    page->addWidget(sgSites, 0, 0);
    page->addLayout(column, 0, 1);
    connect(Button1, &QPushButton::clicked, this, &TfrmSetup::byUpClick);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetup::btDownClick);
    connect(Button3, &QPushButton::clicked, this, &TfrmSetup::bdAddClick);
    connect(Button4, &QPushButton::clicked, this, &TfrmSetup::btRemoveClick);

    lblSitesLocked = new QLabel(ManagedText, TabSheet1);
    lblSitesLocked->setObjectName(QStringLiteral("lblSitesLocked"));
    lblSitesLocked->hide();
    // Row 1 spans both grid columns, under the grid and buttons; it only appears when the page is
    // locked.
    page->addWidget(lblSitesLocked, 1, 0, 1, 2);
}

void TfrmSetup::BuildDisplayPage()
{
    // Relies on the constructor having made TabSheet2 a QScrollArea.
    QWidget* content = static_cast<QScrollArea*>(TabSheet2)->widget();
    rgViewmode = new TRadioGroup(QStringLiteral("Browser selection"),
                                 {QStringLiteral("Buttons"), QStringLiteral("Flat buttons"), QStringLiteral("Tabs top"),
                                  QStringLiteral("Tabs bottom"), QStringLiteral("Tabs left"), QStringLiteral("Tabs right")},
                                 content);
    rgViewmode->setObjectName(QStringLiteral("rgViewmode"));
    rgViewmode->setGeometry(FUnits.Rect(8, 16, 145, 145));
    rgAddressBar = new TRadioGroup(QStringLiteral("Address (url)"),
                                   {QStringLiteral("Disabled"), QStringLiteral("Right from buttons"),
                                    QStringLiteral("Top"), QStringLiteral("Bottom")},
                                   content);
    rgAddressBar->setObjectName(QStringLiteral("rgAddressBar"));
    rgAddressBar->setGeometry(FUnits.Rect(168, 16, 137, 97));
    rgProgressbar = new TRadioGroup(QStringLiteral("Progressbar"),
                                    {QStringLiteral("Disabled"), QStringLiteral("Top"), QStringLiteral("Bottom")},
                                    content);
    rgProgressbar->setObjectName(QStringLiteral("rgProgressbar"));
    rgProgressbar->setGeometry(FUnits.Rect(168, 128, 137, 73));
    // A style whose buttons are taller than the design's gets groups tall enough for them.
    for (QWidget* group : std::initializer_list<QWidget*>{rgViewmode, rgAddressBar, rgProgressbar})
        group->resize(group->width(), qMax(group->height(), group->sizeHint().height()));
    // The address group may have grown taller above, so the progress group moves to 8 units below
    // it. At the design size the address group ends near 16 + 97 = 113 units, and 8 more is still
    // under 128, so it stays put unless a style enlarged the group.
    rgProgressbar->move(rgProgressbar->x(), qMax(rgProgressbar->y(), rgAddressBar->geometry().bottom() + FUnits.Y(8)));

    lblDisplayLocked = new QLabel(ManagedText, content);
    lblDisplayLocked->setObjectName(QStringLiteral("lblDisplayLocked"));
    // Below the hints group, which ends at 160 + 81 = 241 units.
    lblDisplayLocked->move(FUnits.X(8), FUnits.Y(244));
    lblDisplayLocked->adjustSize();
    lblDisplayLocked->hide();

    gbTimers = new QGroupBox(QStringLiteral("Automation timers"), content);
    gbTimers->setObjectName(QStringLiteral("gbTimers"));
    gbTimers->setGeometry(FUnits.Rect(320, 16, 185, 133));
    cbTimerRefresh = AddCheckBox(FUnits, gbTimers, QStringLiteral("cbTimerRefresh"), QStringLiteral("Refresh all"), 8, 24);
    // Fields sit 3 units above their check boxes so the taller spin box is centred on the box's
    // text.
    edtTimerRefresh = AddNumberField(FUnits, gbTimers, QStringLiteral("edtTimerRefresh"), 88, 21);
    cbTimerCycle = AddCheckBox(FUnits, gbTimers, QStringLiteral("cbTimerCycle"), QStringLiteral("Cycle sites"), 8, 64);
    edtTimerCycle = AddNumberField(FUnits, gbTimers, QStringLiteral("edtTimerCycle"), 88, 61);
    auto* pause = new QLabel(QStringLiteral("&Pause"), gbTimers);
    pause->setObjectName(QStringLiteral("lblTimerCyclePause"));
    pause->move(FUnits.X(26), FUnits.Y(104));
    pause->adjustSize();
    edtTimerCyclePause = AddNumberField(FUnits, gbTimers, QStringLiteral("edtTimerCyclePause"), 88, 101);
    // The buddy makes the label's &P mnemonic move focus to the pause field.
    pause->setBuddy(edtTimerCyclePause);
    edtTimerCyclePause->setToolTip(QStringLiteral("Seconds without input in the window before cycling goes on; 0: never waits"));

    GroupBox1 = new QGroupBox(QStringLiteral("Hints"), content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(FUnits.Rect(320, 160, 185, 81));
    cbHintProgressbar = AddCheckBox(FUnits, GroupBox1, QStringLiteral("cbHintProgressbar"), QStringLiteral("Progressbar"), 8, 24);
    cbHintBrowserselection = AddCheckBox(FUnits, GroupBox1, QStringLiteral("cbHintBrowserselection"),
                                         QStringLiteral("Browser selection"), 8, 48);
    // A null QRect united with a rectangle gives that rectangle, so the union starts from the
    // first child. Hidden children such as the locked label count too, so their room is always
    // reserved.
    QRect all;
    for (const QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        all |= child->geometry();
    // The content is sized to the children's extent plus an 8-unit margin; the scroll area shows
    // bars only when the page is smaller than this. It must come after every child is placed.
    content->resize(all.right() + FUnits.X(8), all.bottom() + FUnits.Y(8));
}

void TfrmSetup::BuildRemotePage()
{
    auto* form = new QFormLayout(TabSheet3);
    form->setContentsMargins(FUnits.X(8), FUnits.Y(8), FUnits.X(8), FUnits.Y(4));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // addRow with a text creates a QLabel with the edit as buddy, so the & in each caption focuses
    // its field.
    const auto field = [this, form](const QString& name, const QString& caption, const QString& placeholder) {
        auto* edit = new QLineEdit(TabSheet3);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        form->addRow(caption, edit);
        return edit;
    };
    edtMqttBroker = field(QStringLiteral("edtMqttBroker"), QStringLiteral("MQTT &broker"), QStringLiteral("mqtt://broker.lan or mqtts://broker.lan:8883; empty: off"));
    edtMqttUser = field(QStringLiteral("edtMqttUser"), QStringLiteral("&User"), QStringLiteral("none"));
    edtMqttPassword = field(QStringLiteral("edtMqttPassword"), QStringLiteral("Pass&word"), QString());
    edtMqttPassword->setEchoMode(QLineEdit::Password);
    edtMqttName = field(QStringLiteral("edtMqttName"), QStringLiteral("Screen &name"), QString());
    edtMqttGroups = field(QStringLiteral("edtMqttGroups"), QStringLiteral("&Groups"), QStringLiteral("lobby,floor-2"));
    edtMqttDiscovery = field(QStringLiteral("edtMqttDiscovery"), QStringLiteral("Home Assistant &prefix"), QStringLiteral("empty: not announced"));
    edtMqttCaFile = field(QStringLiteral("edtMqttCaFile"), QStringLiteral("&Authorities file"), QStringLiteral("for mqtts; empty: the system's"));
    // Starts empty. Word wrap and mouse selection let a long status be read in full and copied.
    lblMqttStatus = new QLabel(TabSheet3);
    lblMqttStatus->setObjectName(QStringLiteral("lblMqttStatus"));
    lblMqttStatus->setWordWrap(true);
    lblMqttStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(lblMqttStatus);
    lblRemoteLocked = new QLabel(ManagedText, TabSheet3);
    lblRemoteLocked->setObjectName(QStringLiteral("lblRemoteLocked"));
    lblRemoteLocked->hide();
    form->addRow(lblRemoteLocked);
}

// Read-only rather than disabled, so the managed values stay readable and selectable.
void TfrmSetup::SetRemoteLocked(bool locked)
{
    for (QLineEdit* edit : {edtMqttBroker, edtMqttUser, edtMqttPassword, edtMqttName, edtMqttGroups, edtMqttDiscovery, edtMqttCaFile})
        edit->setReadOnly(locked);
    lblRemoteLocked->setVisible(locked);
}

// An empty text is stored as a single space. MarkCell is called directly so a cell is coloured
// whether it was reused or created. Site trims only the Schedule, Profile, Style and Screen texts,
// so an empty title or address reads back as " ".
void TfrmSetup::SetCell(int row, int column, const QString& text)
{
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    QTableWidgetItem* item = sgSites->item(row, column);
    if (item) {
        item->setText(shown);
    } else {
        item = new QTableWidgetItem(shown);
        sgSites->setItem(row, column, item);
    }
    MarkCell(item);
}

// A cell never set has no item and reads as an empty string.
QString TfrmSetup::CellText(int row, int column) const
{
    const QTableWidgetItem* item = sgSites->item(row, column);
    return item ? item->text() : QString();
}

// Title's SetCell has just ensured the column-0 item exists, so the zoom can be stored on it.
void TfrmSetup::SetSite(int row, const TSiteRow& site)
{
    SetCell(row, TitleColumn, site.Title);
    SetCell(row, AddressColumn, site.Address);
    SetCell(row, CycleColumn, site.CycleTime);
    SetCell(row, RefreshColumn, site.RefreshTime);
    SetCell(row, ScheduleColumn, site.Schedule);
    SetCell(row, ProfileColumn, site.Profile);
    SetCell(row, StyleColumn, site.Style);
    SetCell(row, ScrollColumn, site.Scroll);
    SetCell(row, ScreenColumn, site.Screen);
    sgSites->item(row, 0)->setData(ZoomRole, site.Zoom);
}

// The braced list follows TSiteRow's field order, zoom fifth. A row whose title cell was never set
// gives an empty zoom.
TSiteRow TfrmSetup::Site(int row) const
{
    const QTableWidgetItem* title = sgSites->item(row, 0);
    return {CellText(row, 0), CellText(row, 1), CellText(row, 2), CellText(row, 3),
            title ? title->data(ZoomRole).toString() : QString(), CellText(row, ScheduleColumn).trimmed(),
            CellText(row, ProfileColumn).trimmed(), CellText(row, StyleColumn).trimmed(), CellText(row, ScrollColumn),
            CellText(row, ScreenColumn).trimmed()};
}

namespace {

// Edits a cell in a list that takes other text too.
class TChoiceDelegate : public QStyledItemDelegate
{
public:
    TChoiceDelegate(const QStringList& choices, QObject* parent) : QStyledItemDelegate(parent), FChoices(choices) {}

    // An editable combo box, so the list offers the choices but any typed text is kept.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QComboBox(parent);
        editor->setEditable(true);
        editor->addItems(FChoices);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Trimmed, so the single-space placeholder of an empty cell opens as empty text.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString().trimmed());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QComboBox*>(editor)->currentText().trimmed();
        // An emptied entry goes back as a single space, the same placeholder SetCell uses.
        model->setData(index, text.isEmpty() ? QStringLiteral(" ") : text, Qt::EditRole);
    }

private:
    QStringList FChoices;
};

} // namespace

void TfrmSetup::SetColumnChoices(int column, const QStringList& choices)
{
    // The delegate is parented to the grid, which owns it.
    sgSites->setItemDelegateForColumn(column, new TChoiceDelegate(choices, sgSites));
}

void TfrmSetup::SetColumnRule(int column, const TColumnRule& rule)
{
    // Replaces any earlier rule for the column. The existing cells are then re-marked, so a rule
    // set after the rows are loaded still colours them.
    FRules.insert(column, rule);
    if (QTableWidgetItem* header = sgSites->horizontalHeaderItem(column))
        header->setToolTip(rule.Hint);
    for (int row = 0; row < sgSites->rowCount(); ++row) {
        if (QTableWidgetItem* item = sgSites->item(row, column))
            MarkCell(item);
    }
}

// An entry that can't be read is not dropped unseen: the grid shows it in red and says what
// counts instead.
void TfrmSetup::MarkCell(QTableWidgetItem* item)
{
    // A column without a rule gets a default TColumnRule whose empty Readable counts every entry
    // as readable.
    const TColumnRule rule = FRules.value(item->column());
    const bool readable = !rule.Readable || rule.Readable(item->text().trimmed());
    // Setting the colour and tooltip would emit itemChanged and call MarkCell again; the blocker
    // stops that loop.
    const QSignalBlocker quiet(sgSites);
    item->setForeground(readable ? sgSites->palette().text() : QBrush(Qt::red));
    item->setToolTip(readable ? QString() : rule.Unreadable);
}

void TfrmSetup::SetSitesLocked(bool locked)
{
    // Locking removes every edit trigger and disables every list button, so neither typing nor row
    // moves change the list.
    sgSites->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (QPushButton* button : {Button1, Button2, Button3, Button4, btnExport, btnImport})
        button->setEnabled(!locked);
    lblSitesLocked->setVisible(locked);
}

void TfrmSetup::SetDisplayLocked(bool locked)
{
    // Disabling a group box also disables the check boxes and fields inside it.
    for (QWidget* group : std::initializer_list<QWidget*>{rgViewmode, rgAddressBar, rgProgressbar, gbTimers, GroupBox1})
        group->setEnabled(!locked);
    lblDisplayLocked->setVisible(locked);
}

void TfrmSetup::SwapRows(int first, int second)
{
    // Rows swap through TSiteRow copies, so the zoom moves too and both rows are re-marked by
    // SetSite.
    const TSiteRow site = Site(first);
    SetSite(first, Site(second));
    SetSite(second, site);
}

void TfrmSetup::bdAddClick()
{
    // The new row starts with Title "New" and Address "about:blank"; its other fields are empty,
    // shown as spaces.
    const int row = sgSites->rowCount();
    sgSites->setRowCount(row + 1);
    TSiteRow site;
    site.Title = QStringLiteral("New");
    site.Address = QStringLiteral("about:blank");
    SetSite(row, site);
    // The new site's address is what is typed next.
    sgSites->setFocus(Qt::OtherFocusReason);
    sgSites->setCurrentCell(row, AddressColumn);
    sgSites->editItem(sgSites->item(row, AddressColumn));
}

void TfrmSetup::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A cell's editor lies on the grid's viewport.
    if (enter && sgSites->viewport()->isAncestorOf(focusWidget())) {
        sgSites->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSetup::accept()
{
    // Rows are checked top to bottom. Within a row, columns come in QHash order, not column order.
    // The first MustRead cell that fails stops the check.
    for (int row = 0; row < sgSites->rowCount(); ++row) {
        for (auto rule = FRules.cbegin(); rule != FRules.cend(); ++rule) {
            const QString entry = CellText(row, rule.key()).trimmed();
            if (!rule->MustRead || !rule->Readable || rule->Readable(entry))
                continue;
            PageControl1->setCurrentWidget(TabSheet1);
            sgSites->setFocus(Qt::OtherFocusReason);
            sgSites->setCurrentCell(row, rule.key());
            // For row index 2 with header "Address" this reads: Site 3, Address: "x". followed by
            // the rule's Unreadable text. The header is blank when the column has no header item.
            ShowInformation(QStringLiteral("Site %1, %2: \"%3\". %4")
                                .arg(row + 1)
                                .arg(sgSites->horizontalHeaderItem(rule.key()) ? sgSites->horizontalHeaderItem(rule.key())->text() : QString())
                                .arg(entry, rule->Unreadable));
            return;
        }
    }
    // Checked only once every site cell passes. With no broker rule set the reason is empty and
    // the address is accepted.
    if (const QString reason = FBrokerRule ? FBrokerRule(edtMqttBroker->text().trimmed()) : QString(); !reason.isEmpty()) {
        PageControl1->setCurrentWidget(TabSheet3);
        edtMqttBroker->setFocus(Qt::OtherFocusReason);
        ShowInformation(reason);
        return;
    }
    QDialog::accept();
}

void TfrmSetup::btRemoveClick()
{
    const int rows = sgSites->rowCount();
    // At least one row always remains.
    if (rows < 2) {
        ShowNotice(QStringLiteral("There must be at least one site in the list.\n\r"
                                  "You can edit this site by clicking the title or the address."));
        return;
    }
    // With no current cell, row and column 0 are used.
    const int current = qMax(sgSites->currentRow(), 0);
    const int column = qMax(sgSites->currentColumn(), 0);
    // Later rows shift up one place, then the last is dropped. With 4 rows and row 1 current, rows
    // 2 and 3 move to 1 and 2, and row 1 stays current. With row 3 current, nothing shifts and the
    // selection moves to row 2.
    for (int row = current; row < rows - 1; ++row)
        SetSite(row, Site(row + 1));
    sgSites->setRowCount(rows - 1);
    sgSites->setCurrentCell(qMin(current, rows - 2), column);
}

void TfrmSetup::byUpClick()
{
    // With no current row (-1) or at the top, nothing moves; the selection follows the row and
    // keeps its column.
    const int current = sgSites->currentRow();
    if (current <= 0)
        return;
    SwapRows(current, current - 1);
    sgSites->setCurrentCell(current - 1, sgSites->currentColumn());
}

void TfrmSetup::btDownClick()
{
    // Nothing moves with no current row or at the last row.
    const int current = sgSites->currentRow();
    if (current < 0 || current >= sgSites->rowCount() - 1)
        return;
    SwapRows(current, current + 1);
    sgSites->setCurrentCell(current + 1, sgSites->currentColumn());
}
