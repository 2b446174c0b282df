// How the game's named UI pictures and the pushers' animation states look in the front end.
#pragma once

namespace engine::frontend {
class PictureBook;
class StateLooks;
}  // namespace engine::frontend

namespace app {

void registerLooks(engine::frontend::PictureBook& book, engine::frontend::StateLooks& looks);

}  // namespace app
