#pragma once

#include <string_view>

#include "platform/savefile/SaveFileStore.h"

namespace savefile {

// The writes of one batch (SaveFileStore::WriteBatch); valid only inside the
// batch's callback.
class Writer {
  public:
    template <Storable T>
    void Save(std::string_view key, const T& value) {
        store.Save(key, value);
    }
    void Delete(std::string_view key) { store.Delete(key); }

  private:
    friend class SaveFileStore;
    explicit Writer(SaveFileStore& target) : store(target) {}

    SaveFileStore& store;
};

}  // namespace savefile
