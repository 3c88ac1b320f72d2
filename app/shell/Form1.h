#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

namespace shell {

class MDIForm1;

// "Welcome": the home screen in the main window. Its buttons run the main menu's
// entries (with their checks and the user's menu rights) or open screens, a right
// click on a button pops up the matching menu group, and its labels show the day,
// the version, the day's bookings and warnings about the database's size and the
// free disk space.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(MDIForm1* mainWindow, QWidget* parent = nullptr);

    // "Search For Test" of the main menu; the F3 key and the F3 label.
    void searchForTEsts();
    // Fills the booking-amount caption with the total of today's bookings.
    void getfacevalue();

    // Screens of other subsystems that a button opens (frmmaintainMasters,
    // frmsuggestion, frmWizard, frmupdatecorvantis); a button whose screen is not
    // registered stays disabled.
    using ScreenOpener = std::function<void(MDIForm1*)>;
    static void registerScreen(const QString& name, ScreenOpener open);
    static QHash<QString, ScreenOpener>& screens();
    // Opens a web page in the user's browser; tests put their own in its place.
    static std::function<bool(const QUrl&)>& urlOpener();
    // Ends the program at once (after a compaction); tests put their own in its place.
    static std::function<void()>& programEnd();

    // The address of a page of the program's web site ("/labPortal.htm" ...).
    static QUrl siteAddress(const QString& page);
    // The release-notes page of this product.
    static QUrl releaseNotesAddress();
    // The size warning's caption for a database of that many megabytes.
    static QString sizeWarning(double megabytes);

    // Re-reads which buttons may be used (menu rights applied after load).
    void refreshButtons();

    QPushButton* button(const QString& name) const;

    // One button of the screen: what it runs and which menu group its right
    // click pops up.
    struct Button;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void loadForm();
    // The server's day in "Today's Date".
    void showToday();
    void onButton(const Button& b);
    void onDbSizeClicked();
    void openPage(const QUrl& url);
    void popupGroup(const Button& b, const QPoint& globalPos);
    QLabel* link(const QString& name, const QString& caption, std::function<void()> click);

    QPointer<MDIForm1> main_;
    QHash<QPushButton*, const Button*> buttons_;
    QHash<QObject*, std::function<void()>> clicks_;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* datecap;
    QLabel* AmtCap;
    QLabel* VERCAP;
    QLabel* lblDbSizeMsg;
    QLabel* lblDiskspaceMsg;
    QLabel* lblUp;
    // The buttons beside the information panel, or above it where the frame is too
    // narrow for both side by side (a small monitor).
    class QBoxLayout* root_ = nullptr;
    QLayout* buttonsColumn_ = nullptr;
    QWidget* panel_ = nullptr;
};

}  // namespace shell
