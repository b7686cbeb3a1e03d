#pragma once
// What the order and auction board pages share: their entries follow the jobs of a board
// (OrderBoard, AuctionBoard). Internal to those two pages.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/jobs/Order.h"
#include "game/jobs/PanelOrders.h"

namespace BoardPage {

// How a page makes and gives back its entries.
struct EntryPool {
    tv::SceneObject* (*create)(tv::SceneObject* parent);
    void (*destroy)(tv::SceneObject* entry);
    // Logged once when the entry template cannot be made.
    const char* missing;
};

// The scene clock's once-a-second step: through the page when there is one, else the board alone.
template <class Board, class Page>
void Tick(Page* page) {
    if (page) page->UpdateTime();
    else Board::UpdateTime();
}

// One second of the board, then the page's entries follow.
template <class Board, class Page>
void UpdateTime(Page& page) {
    Board::UpdateTime();
    page.Refresh();
}

// Puts a job on the board unless it is there already (logging `already`).
template <class Board, class Page>
void Add(Page& page, const std::shared_ptr<Order>& order, const char* already) {
    if (!order) return;
    if (Board::Find(order.get())) {
        tv::Log::Warning(already);
        return;
    }
    Board::Add(order);
    page.Refresh();
}

template <class Board, class Page>
void Remove(Page& page, const std::shared_ptr<Order>& order) {
    Board::Remove(order);
    page.Refresh();
}

template <class Item>
Item* ItemOf(const std::vector<tv::Ref<Item>>& items, const Order* order) {
    for (const auto& ref : items)
        if (Item* item = ref.get(); item && item->mOrder.get() == order) return item;
    return nullptr;
}

// An entry's part at `path` below `root`; a missing one is logged.
template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found list entry element: " + root->name + "/" + path);
    return c;
}

inline void SetText(const tv::Ref<tv::Text>& text, const std::string& value) {
    if (tv::Text* t = text.get()) t->SetText(value);
}

// The entry's icon of one kind of work, with the count when there is any.
template <class Item>
void SetService(const Item& item, UnitState type, tv::Image* icon, tv::Text* count) {
    if (!icon || !item.mOrder) return;
    const int n = item.mOrder->GetUnits(type);
    icon->gameObject()->SetActive(n > 0);
    if (n > 0 && count) count->SetText(std::to_string(n));
}

// The entry's icons and counts of every kind of work.
inline void FindServices(ServiceSlots& slots, tv::SceneObject* root) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string path = std::string("Services/") + kServiceKinds[i].child;
        slots[i].type = kServiceKinds[i].type;
        slots[i].icon = Child<tv::Image>(root, path);
        slots[i].count = Child<tv::Text>(root, path + "/Count");
    }
}

template <class Item>
void SetServices(Item& item, const ServiceSlots& slots) {
    for (const ServiceSlot& slot : slots) item.SetService(slot.type, slot.icon.get(), slot.count.get());
}

template <class Item>
void SetBackground(const Item& item) {
    const tv::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    if (tv::Image* back = item.mBackground.get())
        back->color = (item.mOrder && item.mOrder->mNew) ? Content::mColorNew : white;
}

// Rewrites the remaining time; false once the job has left the board.
template <class Item>
bool UpdateTime(const Item& item, bool onBoard) {
    if (!item.mOrder) return false;
    const std::string time = Helper::ToMinutesTime(item.mOrder->mAvailableTime);
    if (tv::Text* t = item.mTime.get(); t && t->text != time) t->SetText(time);
    return onBoard;
}

template <class Item>
void Release(Item* item, const EntryPool& pool) {
    OrderItem::ReleaseMiniature(item->mCarRect.get());
    pool.destroy(item->gameObject());
}

// Brings the entries in line with the board: entries for new jobs (filled by `fill(item, entry)`),
// none for jobs gone, the board's order of adding and its display order, the times and the "new"
// colours. An entry's countdown flag stays the board's.
template <class Board, class Item, class Fill>
void SyncEntries(std::vector<tv::Ref<Item>>& entries, tv::RectTransform* content, bool& noTemplate,
                 const EntryPool& pool, Fill fill) {
    // Entries whose job left the board go back to the pool.
    for (std::size_t i = entries.size(); i-- > 0;) {
        Item* item = entries[i].get();
        if (item && item->mOrder && Board::Find(item->mOrder.get())) continue;
        if (item) Release(item, pool);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<tv::Ref<Item>> items;
    items.reserve(Board::mItems.size());
    for (const auto& entry : Board::mItems) {
        if (Item* item = ItemOf(entries, entry.mOrder.get())) {
            if (std::find(items.begin(), items.end(), item) == items.end()) items.emplace_back(item);
            continue;
        }
        if (noTemplate) continue;
        tv::SceneObject* obj = content ? pool.create(content->gameObject()) : nullptr;
        Item* item = obj ? obj->GetComponent<Item>() : nullptr;
        if (!item) {
            if (obj) pool.destroy(obj);
            tv::Log::Warning(pool.missing);
            noTemplate = true;
            continue;
        }
        const bool timing = entry.mTiminig;
        fill(*item, entry);
        item->SetTiming(timing);
        items.emplace_back(item);
        entries.emplace_back(item);
    }
    entries = std::move(items);
    int index = 0;
    for (const auto& order : Board::mDisplay)
        if (Item* item = ItemOf(entries, order.get())) item->gameObject()->SetSiblingIndex(index++);
    for (const auto& ref : entries) {
        if (Item* item = ref.get()) {
            item->UpdateTime();
            item->SetBackground();
        }
    }
}

} // namespace BoardPage
