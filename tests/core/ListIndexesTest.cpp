// The indexes the lists and the period screens read through: made by the schema
// step where missing, once, and used by the period's queries.
#include <gtest/gtest.h>

#include <QMap>

#include "SchemaFixture.h"
#include "app/core/Indexes.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/ListIndexes.h"

using schematest::Backend;
using schematest::SchemaFixture;

namespace {

class ListIndexesTest : public SchemaFixture {
protected:
    // Every index of a table: its columns, upper-cased, by its name.
    QMap<QString, QStringList> indexes(const QString& table) {
        QMap<QString, QStringList> out;
        if (local()) {
            for (const db::IndexInfo& i : conn().indexes(table))
                for (const QString& c : i.columns) out[i.name.toUpper()] << c.toUpper();
        } else {
            db::Recordset rs = conn().query(
                "select index_name, column_name from information_schema.statistics where "
                "table_schema = database() and table_name = ? order by index_name, seq_in_index",
                {table});
            for (int r = 0; r < rs.recordCount(); ++r)
                out[rs.cell(r, 0).toText().toUpper()] << rs.cell(r, 1).toText().toUpper();
        }
        return out;
    }
    // An index of the table begins with the columns.
    bool covered(const core::ListIndex& i) {
        for (const QStringList& have : indexes(i.table)) {
            QStringList wanted;
            for (const QString& c : i.columns) wanted << c.toUpper();
            if (have.mid(0, wanted.size()) == wanted) return true;
        }
        return false;
    }
};

}  // namespace

TEST_P(ListIndexesTest, TheSchemaStepMakesThemOnceAndAPeriodIsReadByItsIndex) {
    testsupport::ScriptedPrompter prompter;
    core::EnsureSchema();
    for (const core::ListIndex& i : core::ListIndexes())
        EXPECT_TRUE(covered(i)) << core::IndexName(i.table, i.columns).toStdString();
    const int before = indexes("labtest").size();
    core::EnsureSchema();
    EXPECT_EQ(indexes("labtest").size(), before);

    // A period's bookings, and a patient list by name, are read through an index.
    const QString period = "select labno from labm where tdate >= ? and tdate < ?";
    const db::Params days{base::Value(base::DateTime::fromParts(2024, 5, 1)),
                          base::Value(base::DateTime::fromParts(2024, 5, 2))};
    if (local()) {
        const QString plan = conn().query("explain query plan " + period, days).cell(0, 3).toText();
        EXPECT_TRUE(plan.contains("labm_tdate", Qt::CaseInsensitive)) << plan.toStdString();
        const QString byName =
            conn()
                .query("explain query plan select code, name from patient order by name")
                .cell(0, 3)
                .toText();
        EXPECT_TRUE(byName.contains("patient_name", Qt::CaseInsensitive)) << byName.toStdString();
    } else {
        db::Recordset plan = conn().query("explain " + period, days);
        EXPECT_TRUE(
            plan.value("possible_keys").toText().contains("labm_tdate", Qt::CaseInsensitive));
    }
}

TEST_P(ListIndexesTest, AnIndexOverTheSameFirstColumnsIsNotMadeTwice) {
    conn().execute("create table tagmemo (tagname varchar(100), tagval varchar(255))");
    conn().execute("create index memo_by_name on tagmemo (tagname, tagval)");
    core::EnsureListIndexes();
    EXPECT_EQ(indexes("tagmemo").keys(), QStringList{"MEMO_BY_NAME"});
}

INSTANTIATE_TEST_SUITE_P(Databases, ListIndexesTest,
                         testing::Values(Backend::LocalFile, Backend::MariaDb),
                         schematest::backendName);
