/*
 * Builds a data table with one label column and one numeric column per series, appending a row per
 * label and marking each NaN cell as empty; Counting gives labels 1 to n.
 */
#include "tests/spectrogram/table_fixture.h"

#include <cmath>

TDataTable MakeTable(const std::string& labelName, TColumnKind kind,
                     const std::vector<double>& labels,
                     const std::vector<std::vector<double>>& series)
{
    TDataTable table;
    table.AddColumn(labelName, kind);
    for (std::size_t k = 0; k < series.size(); ++k)
        table.AddColumn("S" + std::to_string(k + 1), ckNumber);
    table.Open();
    std::vector<double> row(series.size() + 1);
    std::vector<std::uint8_t> empty(series.size() + 1, 0);
    for (std::size_t r = 0; r < labels.size(); ++r) {
        row[0] = labels[r];
        for (std::size_t k = 0; k < series.size(); ++k) {
            // Each series must be at least as long as labels.
            row[k + 1] = series[k][r];
            // The label column's flag stays 0.
            empty[k + 1] = std::isnan(series[k][r]);
        }
        table.AppendRow(row, empty);
    }
    return table;
}

std::vector<double> Counting(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    // Counting(3) gives {1, 2, 3}.
    for (int i = 0; i < n; ++i)
        v[i] = i + 1;
    return v;
}
