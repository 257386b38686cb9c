#pragma once
// The project's tree list, brought into the global namespace. wxWidgets 3.2 ships a
// different global wxTreeListCtrl and wxTreeListItem in its core library; ours live in
// VARNTREE so the two never meet at link time. Never include <wx/treelist.h> together
// with this header.
#include "TreeListCtrl.h"

using VARNTREE::wxArrayTreeListColumnInfo;
using VARNTREE::wxArrayTreeListItems;
using VARNTREE::wxTreeListColumnInfo;
using VARNTREE::wxTreeListCtrl;
using VARNTREE::wxTreeListHeaderWindow;
using VARNTREE::wxTreeListItem;
using VARNTREE::wxTreeListMainWindow;
