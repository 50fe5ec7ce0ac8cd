// A session of the program on its database, and whether another session still lives.
//
// What a session keeps in the database only while it works (the temporary Medida rows of
// mandatory points) carries the session's identifier. Those rows belong to a live session
// as long as it lives, and to no one once it is gone — the program ended, crashed or was
// killed —, when the next session that meets them may delete them.
//
// A session proves that it lives by a lock that it holds and that the system releases when
// its process ends, however it ends: on a data folder a lock file per session (SessaoPasta);
// on a database server, an advisory lock held by the session's connection would do the same
// behind this interface.
#pragma once

#include <QtGlobal>

namespace lumeno {

class SessaoBanco {
public:
    virtual ~SessaoBanco() = default;

    // This session's identifier: positive and unique among the sessions of the database.
    // The first call takes the session's lock; throws ErroBanco (nothing written) when it
    // cannot be taken.
    virtual qint64 id() = 0;
    // The identifier when the lock has been taken, else 0 (nothing is the session's yet).
    virtual qint64 idAtual() const = 0;
    // Whether the session `id` (this one or another program's) still lives. When it cannot
    // be told, the session counts as alive, so that nothing of it is deleted.
    virtual bool viva(qint64 id) = 0;
};

}  // namespace lumeno
