#pragma once
#include <QWidget>

class QLabel;
class QTextBrowser;

namespace printing {

// "View Report": a finished HTML export under the report's title. The browser
// shows the tables and runs no script; links inside the file are not followed.
class frmViewHTML : public QWidget {
    Q_OBJECT
public:
    explicit frmViewHTML(QWidget* parent = nullptr);

    QString filen;
    QString labcap;

    // Shows labcap and the file; the caller shows the window.
    void load();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* Label1;
    QTextBrowser* WebBrowser1;
};

}  // namespace printing
