// Packet queues between the demux thread and the video thread or the audio callback.
#include "PlayerEngine.h"

// Must run before any put or get; it also clears a stop request left by an earlier abort.
void packet_queue_init(PacketQueue* q) {
    q->head = q->tail = nullptr;
    q->count = 0;
    q->bytes = 0;
    q->stop_requested = 0;
    q->mutex = SDL_CreateMutex();
    q->cond = SDL_CreateCond();
}

int packet_queue_put(PacketQueue* q, const AVPacket* pkt) {
    // av_mallocz zeroes next, so the new entry ends the list once linked as tail.
    auto* entry = static_cast<PacketQueueEntry*>(av_mallocz(sizeof(PacketQueueEntry)));
    if (!entry) return -1;
    // av_packet_ref copies data that the demuxer does not hand over as counted.
    entry->packet = av_packet_alloc();
    if (!entry->packet || av_packet_ref(entry->packet, pkt) < 0) {
        av_packet_free(&entry->packet);
        av_free(entry);
        return -1;
    }
    SDL_mutexP(q->mutex);
    if (q->tail)
        q->tail->next = entry;
    else
        q->head = entry;
    q->tail = entry;
    q->count++;
    // End marks have size 0 and add nothing, so the demux thread's byte limit counts only data.
    q->bytes += entry->packet->size;
    SDL_CondSignal(q->cond);
    SDL_mutexV(q->mutex);
    return 0;
}

int packet_queue_get(PacketQueue* q, AVPacket* pkt, bool block) {
    int result = 0;
    SDL_mutexP(q->mutex);
    for (;;) {
        // Checked first on every turn, so a stop request wins over queued packets and ends a wait
        // woken by abort's broadcast.
        if (q->stop_requested) {
            result = -1;
            break;
        }
        PacketQueueEntry* entry = q->head;
        if (entry) {
            q->head = entry->next;
            if (!q->head) q->tail = nullptr;
            q->count--;
            q->bytes -= entry->packet->size;
            // The caller takes over the data's reference; the emptied packet and its entry are
            // freed here.
            av_packet_move_ref(pkt, entry->packet);
            av_packet_free(&entry->packet);
            av_free(entry);
            result = 1;
            break;
        }
        // Not blocking on an empty queue returns 0 with pkt untouched.
        if (!block) break;
        SDL_CondWait(q->cond, q->mutex);
    }
    SDL_mutexV(q->mutex);
    return result;
}

void packet_queue_flush(PacketQueue* q) {
    SDL_mutexP(q->mutex);
    PacketQueueEntry* entry = q->head;
    while (entry) {
        PacketQueueEntry* next = entry->next;
        av_packet_free(&entry->packet);
        av_free(entry);
        entry = next;
    }
    q->head = q->tail = nullptr;
    q->count = 0;
    q->bytes = 0;
    SDL_mutexV(q->mutex);
}

void packet_queue_abort(PacketQueue* q) {
    SDL_mutexP(q->mutex);
    q->stop_requested = 1;
    SDL_CondBroadcast(q->cond);
    SDL_mutexV(q->mutex);
}

void packet_queue_destroy(PacketQueue* q) {
    // A null mutex means the queue was never initialised or was already destroyed, so a second
    // call does nothing.
    if (!q->mutex) return;
    packet_queue_flush(q);
    SDL_DestroyMutex(q->mutex);
    SDL_DestroyCond(q->cond);
    q->mutex = nullptr;
    q->cond = nullptr;
}
