#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

// The cell delegate of the list grids: editors stop at their column's length (the model's
// StudentRowsModel::MaxLengthRole), and the page can take over a cell that is still being
// typed in, so that leaving the grid some other way than by focus does not lose it.
class CellEditorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // Commits and closes the open editor, if any.
    void commitOpenEditor();

private:
    mutable QPointer<QWidget> m_editor;
};
