// (being written)
#include "platform/media_player.h"
namespace pakumo {
void Player::Open() {}
void Player::Play() {}
void Player::Stop() {}
void Player::Close() {}
void Player::SetNotify(bool) {}
// The answer is the argument itself, whatever calls came before.
bool Player::TakeNoticeRequest(bool d) { return d; }
}  // namespace pakumo
