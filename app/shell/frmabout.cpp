#include "frmabout.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "Startup.h"
#include "WelcomeWindows.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/schema/SchemaRevision.h"
#include "platform/base/ProgramFolder.h"

namespace shell {

namespace {

const char* kDesignText = "DSN NAME";

QLabel* named(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// One value of the dialog; whatever fails leaves the label as it stands.
template <typename F>
void fill(QLabel* label, F value) {
    try {
        const QString text = value();
        label->setText(text);
        label->setToolTip(text);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Software Information"), false, 0, &e);
    } catch (const std::exception&) {
    }
}

}  // namespace

QString frmabout::publisherName() {
    return QStringLiteral("Corvantis Laboratory Systems");
}

frmabout::frmabout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(QStringLiteral("Software Information"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    auto* heading = named(this, "lblHeading", QStringLiteral("Software Information"));
    QFont hf = heading->font();
    hf.setPointSize(hf.pointSize() + 4);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const struct {
        const char* captionName;
        const char* caption;
        const char* valueName;
        QLabel** value;
    } rows[] = {
        {"lblDsnCaption", "DSN NAME", "lblDsnName", &lblDsnName},
        {"lblExeCaption", "EXE PATH", "lblExePath", &lblExePath},
        {"lblDatabasePathCaption", "DATABASE PATH", "lblDatabasePath", &lblDatabasePath},
        {"lblDatabaseTypeCaption", "DATABASE TYPE", "lblDatabaseType", &lblDatabaseType},
        // Which program a workstation runs is the first thing its support asks.
        {"lblVersionCaption", "VERSION", "lblVersion", &lblVersion},
        {"lblSchemaCaption", "SCHEMA REVISION", "lblSchemaRevision", &lblSchemaRevision},
    };
    int r = 0;
    QFont bold = font();
    bold.setBold(true);
    for (const auto& row : rows) {
        auto* caption = named(this, row.captionName, QLatin1String(row.caption));
        caption->setFont(bold);
        *row.value = named(this, row.valueName, QLatin1String(kDesignText));
        (*row.value)->setTextInteractionFlags(Qt::NoTextInteraction);
        (*row.value)->setWordWrap(true);
        (*row.value)->setMinimumWidth(360);
        grid->addWidget(caption, r, 0, Qt::AlignTop);
        grid->addWidget(*row.value, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addSpacing(12);
    auto* credit = new QHBoxLayout;
    lblDevelopedBy = named(this, "lblDevelopedBy", QStringLiteral("Developed By"));
    lblPublisher = named(this, "lblPublisher", publisherName());
    lblPublisher->setFont(bold);
    credit->addStretch(1);
    credit->addWidget(lblDevelopedBy);
    credit->addWidget(lblPublisher);
    credit->addStretch(1);
    lay->addLayout(credit);
    setFocusPolicy(Qt::StrongFocus);
    loadForm();
}

void frmabout::loadForm() {
    const auto& app = core::app();
    fill(lblDsnName, [&] { return app.lastDataSourceName; });
    fill(lblExePath, [] { return ProgramFileText(); });
    fill(lblDatabasePath, [] { return core::SharedConnection().defaultDatabase(); });
    fill(lblDatabaseType, [&] { return app.databaseType; });
    fill(lblVersion, [] { return ProgramVersion(); });
    // The program's revision, and the one the database records: a newer one there
    // is a workstation still to upgrade.
    fill(lblSchemaRevision, [] {
        const int stored = core::ReadSchemaRevision(core::SharedConnection()).revision;
        return QString::number(core::kSchemaRevision) + QStringLiteral(" (the database: ") +
               (stored > 0 ? QString::number(stored) : QStringLiteral("none recorded")) +
               QLatin1Char(')');
    });
    // Only the file's presence counts: a dealer's installation carries it.
    const bool dealer = base::ProgramFolder::exists(QStringLiteral("dealer.inf"));
    lblDevelopedBy->setVisible(!dealer);
    lblPublisher->setVisible(!dealer);
}

void frmabout::showEvent(QShowEvent* e) {
    loadForm();
    QDialog::showEvent(e);
    setFocus();
}

void frmabout::keyPressEvent(QKeyEvent* e) {
    e->accept();
    accept();
}

}  // namespace shell
