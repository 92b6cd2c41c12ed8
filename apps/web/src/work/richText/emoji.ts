/**
 * The emoji the editor offers, in the order shown. Six carry the emoji presentation
 * selector (U+FE0F) so they draw as emoji rather than as text symbols.
 */
export const EDITOR_EMOJI: readonly string[] = (
  '😀 😄 😊 🙂 😉 😍 🤔 😎 🙌 👏 👍 👎 👌 🙏 💪 ✌️ 👋 🤝 🫡 🙇 ' +
  '❤️ 🧡 💚 💙 💜 🔥 ⭐ ✨ 🎉 🎯 ✅ ❌ ⚠️ ❗ ❓ 💡 📌 📎 📅 ⏰ ' +
  '📝 📋 📊 📈 💰 🏆 🚀 ⚙️ 🔔 🔒 📞 ✉️ 💬 ☕ 🍀 🌱 ☀️ 🌙 🏠 🌍'
).split(' ');

export const EMOJI_COLUMNS = 10;
