// The selected row of a recording list, and choosing one from code.
#pragma once

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTreeView>

namespace shell {

// The list's selected row, -1 when none is.
inline int selectedRow(const QTreeView* list) {
    const QItemSelectionModel* selection = list->selectionModel();
    if (!selection) return -1;
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selects and focuses the row and scrolls it into view; nothing for a row the list does not have.
inline void selectRow(QTreeView* list, int row) {
    QAbstractItemModel* model = list->model();
    if (!model || row < 0 || row >= model->rowCount()) return;
    const QModelIndex index = model->index(row, 1);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}

inline int rowCountOf(const QTreeView* list) { return list->model() ? list->model()->rowCount() : 0; }

}  // namespace shell
