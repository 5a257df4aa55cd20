/*
 * Records what one owner registers with Net, so that it can all be taken back. Both forms of add
 * register first and then note the id pair and name; remove() undoes one id pair and clear() the
 * whole list.
 */
#include "net/NetHandlers.h"

#include <algorithm>

void NetHandlers::add(std::uint16_t id1, std::uint16_t id2, const std::string& name, Net::Handler handler) {
    Net::instance().reg(id1, id2, name, std::move(handler));
    remember(id1, id2, name);
}

void NetHandlers::add(std::uint16_t id1, std::uint16_t id2, const std::string& name,
                      const google::protobuf::Message* type, Net::BodyHandler handler) {
    Net::instance().reg(id1, id2, name, type, std::move(handler));
    remember(id1, id2, name);
}

// Net replaces a handler registered again under the same name, so a second note would only lead to
// a second, useless removal.
void NetHandlers::remember(std::uint16_t id1, std::uint16_t id2, const std::string& name) {
    const bool known = std::any_of(_registered.begin(), _registered.end(), [&](const Registered& entry) {
        return entry.id1 == id1 && entry.id2 == id2 && entry.name == name;
    });
    if (!known)
        _registered.push_back({id1, id2, name});
}

void NetHandlers::remove(std::uint16_t id1, std::uint16_t id2) {
    // The predicate also does the unregistering; erase_if calls it once per entry.
    std::erase_if(_registered, [id1, id2](const Registered& entry) {
        if (entry.id1 != id1 || entry.id2 != id2)
            return false;
        Net::instance().unReg(entry.id1, entry.id2, entry.name);
        return true;
    });
}

void NetHandlers::clear() {
    // Swapped out first, so that nothing a removal sets off can walk a half-emptied list.
    std::vector<Registered> registered;
    registered.swap(_registered);
    for (const Registered& entry : registered)
        Net::instance().unReg(entry.id1, entry.id2, entry.name);
}
