/*
 * Drives the main window: one web page per configured site is made through a browser factory and
 * held in Browsers, indexed like the registry's site lists, while the form's tab selector holds
 * the matching tabs and decides which site is current. The constructor wires form signals and
 * helper objects, makes sure at least one site exists, then lays out the window and builds the
 * pages. Selection goes through SelectPage and ShowSelectedPage, which put the page on its stage
 * and report ShownChanged. An application-wide event filter gives keys typed into the current page
 * to that page instead of to short-cuts.
 */
#include "controllers/ControllerMain.h"

#include "browser/WebEngineBrowser.h"
#include "browser/WebEngineSetup.h"
#include "platform/AlignLayout.h"
#include "platform/HintSwitch.h"
#include "platform/TabControl.h"
#include "shared/KestException.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

// Runs the events already queued before returning; SetupClick calls it between stop commands so
// they are handled before the dialog opens.
void TCMain::ProcessMessages()
{
    QCoreApplication::processEvents();
}

// The default page factory is TWebEngineBrowser::Create; the other constructor takes any factory
// with the same call shape, and BuildPages makes every page through it.
TCMain::TCMain() : TCMain(&TWebEngineBrowser::Create) {}

// The lambdas given to the helpers call back into this object each time they run, so they see the
// registry values and current tab of that moment, not those of construction.
TCMain::TCMain(TWebBrowserFactory createBrowser)
    : FCreateBrowser(std::move(createBrowser)), FullScreen(MainForm), ScreenPower(MainForm, [this] { return Clock(); }, [this] { return KeyTarget(); }), Overview(MainForm, [this] { return OverviewSites(); }), BareSessionFocus(MainForm), SettingsKeeper(Registry()), Zoom(*this), Input(MainForm), MemoryCeiling(*this),
      AutoScroll(Input, [this] { return Browser(CurrentIndex()); }, [this] { return Registry()->TimerCyclePause; }),
      Certificates(*this), SignIns(),
      TabMarks(MainForm->tcBrowserContainer, [this](TWebBrowser* page) { return PageOf(page); }, [this](int site) { return Registry()->Titles.value(site); }),
      Permissions(*this), UnreadCounts(*this), DownloadNote(MainForm),
      FindInPage(*this), PrintPage(*this)
{
    // Filtering on the application sees the events of every widget, including those inside pages,
    // which eventFilter needs for its key and mouse handling.
    qApp->installEventFilter(this);
    MainForm->SetBuiltOn(WebEngineVersion(), WebEngineSecurityLevel());
    // BuildPages asks StageOf for each site's area, so the main stage must point at the tab
    // selector before the pages are built.
    MainStage.Area = MainForm->tcBrowserContainer;
    // The chosen site stays in sight where its screen sends it.
    QObject::connect(&ScreenWindows, &TScreenWindows::Changed, this, [this] {
        // While the pages are being built they are placed as they come.
        if (Browsers.empty())
            return;
        PlacePages();
        ShowSelectedPage();
    });
    QObject::connect(MainForm->OverviewMenuItem, &QAction::triggered, this, [this] {
        // The same menu item opens the overview on the current site and closes it when it is
        // already open.
        if (Overview.IsOpen())
            Overview.Close();
        else
            Overview.Open(CurrentIndex());
    });
    // A dialog still open (the setup dialog) keeps the keys it had; else the shown page has them.
    QObject::connect(&ScreenWindows, &TScreenWindows::KeysTaken, this, [this] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->activateWindow();
            return;
        }
        MainForm->activateWindow();
        FocusShownPage();
    });
    // When the screen power helper reports off, the separate screen windows are darkened, and they
    // are lifted again when it reports on.
    QObject::connect(&ScreenPower, &TScreenPower::Switched, &ScreenWindows, [this](bool on) { ScreenWindows.SetDark(!on); });
    QObject::connect(&Overview, &TOverview::Opening, this, &TCMain::RevealPages);
    QObject::connect(&Overview, &TOverview::Closed, this, [this] {
        PlacePages();
        FocusShownPage();
    });
    // A picked site that has no page is not selected, but focus still returns to the shown page.
    QObject::connect(&Overview, &TOverview::Picked, this, [this](int site) {
        if (Browser(site))
            SelectPage(site);
        FocusShownPage();
    });
    // Going through the sites menu item makes SetupClick open the dialog on its sites page.
    QObject::connect(&FirstStart, &TFirstStart::AddSiteRequested, this, [this] { SetupClick(MainForm->SetupSitesMenuItem); });
    // Ticks once a second into TimerTick; BuildPages stops it again and EnableTimerByRule then
    // keeps it running only when refresh or cycling is on.
    Timer = std::make_unique<QTimer>();
    Timer->setInterval(1000);
    QObject::connect(Timer.get(), &QTimer::timeout, this, &TCMain::TimerTick);
    Timer->start();
    // The path is relative, so the item shows only when that file is in the current working
    // directory.
    MainForm->TethraMenuItem->setVisible(QFileInfo(QStringLiteral("Tethra.exe")).isFile());
#ifndef ORVANTA_HAS_MQTT
    MainForm->SetupRemoteMenuItem->setVisible(false);
#endif
    BindEvents();
    AllPages = true;
    // Captions start as if no modifier key were held; key and activation events update them from
    // then on.
    UpdateButtonCaptions(Qt::NoModifier);
    // Hand-edited lists can leave no usable site; the program always has a page.
    if (Registry()->SiteCount() == 0)
        Registry()->AddSite(TCRegistry::NewSiteTitle, TCRegistry::BlankAddress);
    // Runs after a possible blank site is added and before the pages exist; it reads only the
    // lock, not the list.
    LockSiteCommands();
    ApplyLayout();
    BuildPages();
    // Not the address field, which comes first in the window's order.
    FocusShownPage();
    ScreenPower.SetSchedule(Registry()->ScreenSchedule);
#ifdef ORVANTA_HAS_DBUS
    // Built only where D-Bus is available, after the pages exist, and offered on the session bus.
    Remote = std::make_unique<TRemoteControl>(*this);
    Remote->Register(QDBusConnection::sessionBus());
#endif
#ifdef ORVANTA_HAS_MQTT
    StartMqtt();
#endif
}

#ifdef ORVANTA_HAS_MQTT
// Any running connection is dropped first; with an empty broker setting MQTT stays off, otherwise
// a new connection is made with the typed password passed on as given.
void TCMain::StartMqtt(const QString& typedPassword)
{
    Mqtt.reset();
    if (!Registry()->Mqtt.Broker.isEmpty())
        Mqtt = std::make_unique<TMqttRemote>(*this, Registry()->Mqtt, typedPassword);
}
#endif

TCMain::~TCMain()
{
#ifdef ORVANTA_HAS_MQTT
    // The remotes and the timer go first, so none of them can act on pages while those are taken
    // down.
    Mqtt.reset();
#endif
#ifdef ORVANTA_HAS_DBUS
    Remote.reset();
#endif
    Timer.reset();
    for (const auto& page : Browsers) {
        try {
            page->Navigate(TCRegistry::BlankAddress);
        } catch (const EKestException&) {
            // The page is freed in a moment anyway; the others and the settings still matter.
        }
        // Cutting the progress signal keeps late progress reports of a dying page from reaching
        // this controller during destruction.
        QObject::disconnect(page.get(), &TWebBrowser::ProgressChange, this, nullptr);
        // A page sits in whichever tab control holds it, not always the main selector, so the
        // holder is looked up per page.
        if (TTabControl* area = TTabControl::Holding(page.get()))
            area->Collapse(page.get());
    }
    Browsers.clear();
}

void TCMain::BindEvents()
{
    TfrmMain* form = MainForm;
    QObject::connect(form, &TfrmMain::KeyDown, this, &TCMain::UpdateButtonCaptions);
    QObject::connect(form, &TfrmMain::KeyUp, this, &TCMain::UpdateButtonCaptions);
    QObject::connect(form, &TfrmMain::ActivationChanged, this, &TCMain::UpdateButtonCaptions);
    QObject::connect(form->ExitMenuItem, &QAction::triggered, this, &TCMain::ExitClick);
    // Each item passes itself, and SetupClick compares it to pick the dialog page to open.
    for (QAction* item : {form->SetupSitesMenuItem, form->SetupOptionsMenuItem, form->SetupRemoteMenuItem})
        QObject::connect(item, &QAction::triggered, this, [this, item] { SetupClick(item); });
    // All toolbar buttons share one handler that is told which button was pressed.
    for (QToolButton* button : {form->tbBack, form->tbForward, form->tbHome, form->tbRefresh, form->tbStop})
        QObject::connect(button, &QToolButton::clicked, this, [this, button] { BrowserButtonClick(button); });
    for (QAction* item : {form->AllSitesHomeMenuItem, form->AllSitesReloadMenuItem, form->AllSitesStoploadingMenuItem})
        QObject::connect(item, &QAction::triggered, this, [this, item] { AllSitesClick(item); });
    for (QAction* item : {form->miAddSite, form->miRemoveSite, form->miUpdateHome, form->miUpdateTitle,
                          form->miOpenInBrowser, form->miCopyURL})
        QObject::connect(item, &QAction::triggered, this, [this, item] { TabMenuClick(item); });
    QObject::connect(form->popTabMenu, &QMenu::aboutToShow, this, &TCMain::TabMenuPopup);
    QObject::connect(form->tcBrowserContainer, &TTabControl::Change, this, &TCMain::ShowSelectedPage);
    QObject::connect(form->tcBrowserContainer, &TTabControl::MouseMove, this, &TCMain::TabMouseMove);
    QObject::connect(form, &TfrmMain::edtAddressKeyPress, this, &TCMain::AddressKeyPress);
    // Only the tab under the pointer is recorded here; TabMenuPopup selects it when the menu
    // opens, so the menu's commands act on that tab.
    QObject::connect(form->tcBrowserContainer, &TTabControl::MenuRequested, this, [this](int index) { HoverTabIndex = index; });
    QObject::connect(form->FullScreenAction, &QAction::triggered, this, &TCMain::FullScreenClick);
    // A copy of the numbered site actions with next and previous added; SiteKeyClick tells them
    // apart by identity.
    QList<QAction*> siteKeys = form->SiteActions;
    siteKeys << form->NextSiteAction << form->PreviousSiteAction;
    for (QAction* item : siteKeys)
        QObject::connect(item, &QAction::triggered, this, [this, item] { SiteKeyClick(item); });
    // Each command key does exactly what its toolbar button does, by calling that button's
    // handler.
    const std::pair<QAction*, QToolButton*> commandKeys[] = {
        {form->RefreshKeyAction, form->tbRefresh}, {form->BackKeyAction, form->tbBack},
        {form->ForwardKeyAction, form->tbForward}, {form->HomeKeyAction, form->tbHome}};
    for (const auto& [item, button] : commandKeys)
        QObject::connect(item, &QAction::triggered, this, [this, button = button] { BrowserButtonClick(button); });
    for (QAction* item : {form->ZoomInAction, form->ZoomOutAction, form->ZoomResetAction})
        QObject::connect(item, &QAction::triggered, this, [this, item] { Zoom.ZoomClick(item); });
    // Typing in a page reports that page's index to RefreshTicks; PageOf gives -1 when the widget
    // belongs to no page.
    QObject::connect(&Input, &TInputWatch::Typed, this, [this](QWidget* receiver) { RefreshTicks.Typed(PageOf(receiver)); });
}

// The administrator manages a locked site list: the commands that would change it are off.
void TCMain::LockSiteCommands()
{
    // Only the four list-changing items follow the lock; opening in a browser and copying the
    // address stay on.
    const bool locked = Registry()->SitesLocked();
    TfrmMain* form = MainForm;
    for (QAction* item : {form->miAddSite, form->miRemoveSite, form->miUpdateHome, form->miUpdateTitle})
        item->setEnabled(!locked);
}

// Null for any index outside Browsers; the loops that walk pages with Browser(i) in their
// condition stop at that null.
TWebBrowser* TCMain::Browser(int index) const
{
    return index >= 0 && index < static_cast<int>(Browsers.size()) ? Browsers[index].get() : nullptr;
}

void TCMain::EnableTimerByRule()
{
    // The constructor starts the timer unconditionally; this is where the settings decide whether
    // it keeps running.
    if (Registry()->TimerRefreshEnabled || Registry()->TimerCycleEnabled)
        Timer->start();
    else
        Timer->stop();
}

// ---- Pages and page selector ----

void TCMain::ApplyLayout()
{
    TfrmMain* form = MainForm;
    TCRegistry* settings = Registry();
    QWidget* addressBar = form->pnlAddressBar;
    // 1 puts the address bar in the button bar, 2 aligns it to the top, 3 to the bottom, and any
    // other value hides it.
    switch (settings->AddressBar) {
    case 1:
        addressBar->setParent(form->pnlUrlInButtonBar);
        form->pnlUrlInButtonBar->layout()->addWidget(addressBar);
        addressBar->show();
        break;
    case 2:
        // Through the bottom, so that it lands below the button bar and not above it.
        form->Layout->SetAlign(addressBar, TAlign::Bottom);
        addressBar->show();
        form->Layout->SetAlign(addressBar, TAlign::Top);
        break;
    case 3:
        form->Layout->SetAlign(addressBar, TAlign::Bottom);
        addressBar->show();
        break;
    default:
        addressBar->hide();
        break;
    }

    // ProgressBar 1 puts the bar at the top; every other value puts it at the bottom.
    form->Layout->SetAlign(form->ProgressBar, settings->ProgressBar == 1 ? TAlign::Top : TAlign::Bottom);

    // Full screen is given to both the form and the screen power helper so they agree.
    FullScreen.Apply(settings->FullScreen);
    ScreenPower.SetFullScreen(settings->FullScreen);

    TTabControl* selector = form->tcBrowserContainer;
    using TStyle = TTabControl::TStyle;
    using TPosition = TTabControl::TPosition;
    // 0 and 1 are button styles with tabs on top; 2 to 5 are tabs placed top, bottom, left and
    // right, so ViewMode 4 gives positions[2], the left side. Other values leave the selector as
    // it was.
    switch (settings->ViewMode) {
    case 0:
        selector->SetTabPosition(TPosition::Top);
        selector->SetStyle(TStyle::Buttons);
        break;
    case 1:
        selector->SetTabPosition(TPosition::Top);
        selector->SetStyle(TStyle::FlatButtons);
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        const TPosition positions[] = {TPosition::Top, TPosition::Bottom, TPosition::Left, TPosition::Right};
        selector->SetStyle(TStyle::Tabs);
        selector->SetTabPosition(positions[settings->ViewMode - 2]);
        break;
    }
    default:
        break;
    }

    SetShowHint(selector, settings->HintBrowserSelection);
    SetShowHint(form->ProgressBar, settings->HintProgressBar);
    form->FoldToolBar();
}

void TCMain::BuildPages()
{
    // Its pictures are of the pages about to go.
    Overview.Close();
    // The timer stops and every site stops loading before the old pages are freed, so no tick or
    // load works on a page being removed.
    Timer->stop();
    AllSitesClick(MainForm->AllSitesStoploadingMenuItem);
    Browsers.clear();
    TTabControl* selector = MainForm->tcBrowserContainer;
    selector->ClearTabs();
    TCRegistry* settings = Registry();
    // ShownIndex is pulled back into the new list: 5 with three sites becomes 2, and with no sites
    // it becomes 0.
    if (ShownIndex > settings->SiteCount() - 1)
        ShownIndex = qMax(settings->SiteCount() - 1, 0);
    ScreenWindows.SetEntries(settings->Screens);
    // -1 marks every stage as showing nothing, so ShowSelectedPage places the selected page anew.
    for (TStage* stage : Stages())
        stage->Shown = -1;
    for (int i = 0; i < settings->SiteCount(); ++i) {
        selector->AddTab(settings->Titles.at(i));
        // Each page is made inside its stage's area with the site's profile, an empty profile
        // passed on as it is.
        TTabControl* area = StageOf(i).Area;
        TWebBrowser* page = FCreateBrowser(area->ClientArea(), settings->Profiles.value(i));
        Browsers.emplace_back(page);
        QObject::connect(page, &TWebBrowser::ProgressChange, this, &TCMain::BrowserProgressChange);
        page->SetSilent(true);
        page->SetCertificateTrust(Certificates.Trust());
        SignIns.Watch(page);
        TabMarks.Watch(page);
        UnreadCounts.Watch(page);
        page->SetPermissionDecisions(Permissions.Decisions());
#ifdef ORVANTA_HAS_DBUS
        Notifications.Watch(page);
#endif
        // Zoom is set only when it differs from NormalZoom.
        if (settings->Zoom(i) != NormalZoom)
            page->SetZoom(settings->Zoom(i));
        page->Navigate(settings->Urls.value(i));
        area->Collapse(page);
        page->show();
    }
    // RefreshTicks is sized to the new site count, matching Browsers one for one.
    RefreshTicks.Resize(settings->SiteCount());
    PlacePages();
    SelectPage(ShownIndex);
    // The timer comes back only if refresh or cycling is on.
    EnableTimerByRule();
    ApplySiteLooks();
    // Only new blank sites, however many: the welcome page still shows the way.
    bool placeholder = true;
    // Every site must still carry the new title at the blank address; one edited site ends the
    // placeholder state. FirstStart then gets the first page.
    for (int i = 0; i < settings->SiteCount(); ++i)
        placeholder = placeholder && settings->Titles.at(i) == TCRegistry::NewSiteTitle && settings->Urls.value(i) == TCRegistry::BlankAddress;
    FirstStart.Update(Browser(0), placeholder);
}

void TCMain::ApplySiteLooks()
{
    // Style sheets go onto each page at once; scroll times are gathered with their pages and
    // handed to AutoScroll in one call.
    std::vector<std::pair<TWebBrowser*, int>> paces;
    for (int i = 0; TWebBrowser* page = Browser(i); ++i) {
        page->SetStyleSheet(Registry()->StyleSheet(i));
        paces.emplace_back(page, Registry()->ScrollTime(i));
    }
    AutoScroll.Apply(paces);
}

int TCMain::CurrentIndex() const
{
    // A negative tab index counts as the first site, so callers always get 0 or more; with no
    // pages Browser still returns null for it.
    return qMax(MainForm->tcBrowserContainer->TabIndex(), 0);
}

void TCMain::ShowSelectedPage()
{
    // The page is put on its stage only when it is outside the group that stage shows or not yet
    // aligned there; then the selected tile is marked.
    const int current = CurrentIndex();
    if (TWebBrowser* page = Browser(current)) {
        TStage& stage = StageOf(current);
        // Within the group already shown the tiles stay where they are.
        if (!GroupOf(stage.Shown).contains(current) || !stage.Area->IsAligned(page))
            ShowOnStage(stage, current);
        MarkSelectedTile();
    }
    // ShownChanged is sent only when the shown index really changes.
    if (current != ShownIndex) {
        ShownIndex = current;
        Q_EMIT ShownChanged(current);
    }
    // The progress display is reset for the page now shown, with zero progress values.
    BrowserProgressChange(Browser(CurrentIndex()), 0, 0);
}

void TCMain::SelectPage(int index)
{
    // ShowSelectedPage is called here directly after the index is set, whatever the selector
    // itself signals.
    MainForm->tcBrowserContainer->SetTabIndex(index);
    ShowSelectedPage();
}

void TCMain::TabMenuPopup()
{
    SelectPage(HoverTabIndex);
}

void TCMain::SiteKeyClick(QObject* sender)
{
    // site starts as the sender's place among the numbered actions, -1 for next and previous. With
    // four sites, next from 3 gives 0 and previous from 0 gives (0+4-1)%4 = 3. The last numbered
    // action means the last site: with nine actions and twelve sites it selects 11. Indexes past
    // the list are ignored.
    const int count = Registry()->SiteCount();
    const int current = CurrentIndex();
    int site = MainForm->SiteActions.indexOf(static_cast<QAction*>(sender));
    if (sender == MainForm->NextSiteAction)
        site = (current + 1) % count;
    else if (sender == MainForm->PreviousSiteAction)
        site = (current + count - 1) % count;
    else if (site == MainForm->SiteActions.size() - 1)
        site = count - 1;
    if (site >= 0 && site < count)
        SelectPage(site);
}

QWidget* TCMain::KeyTarget() const
{
    // The welcome page, when it offers a target, takes the keys before any site page; with no page
    // nothing is returned.
    if (QWidget* welcome = FirstStart.KeyTarget())
        return welcome;
    TWebBrowser* page = Browser(CurrentIndex());
    return page ? page->Application() : nullptr;
}

void TCMain::FocusShownPage()
{
    if (QWidget* target = KeyTarget())
        target->setFocus(Qt::OtherFocusReason);
}

// ---- Full screen ----

void TCMain::FullScreenClick()
{
    // The flag is kept in the registry, and ApplyLayout passes it on to the form and the screen
    // power helper.
    Registry()->FullScreen = !Registry()->FullScreen;
    ApplyLayout();
}

// ---- Keyboard ----

int TCMain::PageOf(const QWidget* widget) const
{
    // A widget belongs to a page if it is the page's Application widget or lies inside the page; a
    // null or outside widget gives -1.
    for (int i = 0; TWebBrowser* page = Browser(i); ++i) {
        if (widget && (widget == page->Application() || page->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

bool TCMain::ApplicationMessage(QObject* receiver, QEvent* event)
{
    // Only short-cut checks are handled, and only for widgets inside the current page; pages
    // behind it get no special treatment.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const int page = PageOf(qobject_cast<QWidget*>(receiver));
    if (page < 0 || page != CurrentIndex())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Alt combinations stay the window's accelerators and its own keys stay its own; every
    // other key (Tab, Backspace, the arrows, the clipboard keys) belongs to the page and
    // never fires a short-cut.
    if (key->modifiers().testFlag(Qt::AltModifier) || MainForm->IsProgramKey(key))
        return false;
    // Accepting the ShortcutOverride tells Qt the widget wants the key, so no short-cut fires and
    // the key press goes on to the page.
    event->accept();
    return true;
}

bool TCMain::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses from the window system pick a tile; synthesized ones don't. The press
    // itself is never consumed, since ApplicationMessage returns false for anything but short-cut
    // checks.
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous())
        PickTileAt(qobject_cast<QWidget*>(watched));
    return ApplicationMessage(watched, event);
}
