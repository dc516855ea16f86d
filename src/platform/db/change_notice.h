#pragma once

// The one signal that a database's content changed: whatever the program
// changes through a connection (an edit, a delete, an undo, an add, an import,
// a merge) is announced on the connection's notice, and every window listing
// that content follows Changed and shows the database as it is now. Used on
// the user-interface thread.

#include <QObject>

namespace platform::db {

class ChangeNotice : public QObject {
    Q_OBJECT
public:
    // Tells every follower that the content changed (or may have: a change
    // refused because a list was out of date is announced too, so that the
    // list catches up).
    void Announce() { emit Changed(); }

signals:
    void Changed();
};

} // namespace platform::db
