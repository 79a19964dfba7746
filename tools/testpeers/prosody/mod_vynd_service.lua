-- Plays the Vynd service inside prosody for the client's tests.
--
-- Sign-in: takes the SASL `auth` element ahead of prosody's own PLAIN. The identity is the
-- bare JID, and the password is bound to the stream it is sent on:
--   word/machine/key/SHA1HEX(word/machine/key/login .. salt) .. "/" .. stream id
-- with the salt from `vynd_salt`. Every auth attempt is appended to `vynd_auth_log` (with
-- whether the stream was encrypted), so tests can tell that no credential was sent.
--
-- Custom requests (`urn:xmpp:reqts`) to the host get the reply that `vynd_reqts_fixtures`
-- maps their text to. Texts starting with "trigger:" make the module send first:
--   trigger:push      a push forged as coming from another account, then a push from the host
--   trigger:presence  an available presence of another account
-- and then the fixture reply.
local st = require "util.stanza";
local base64 = require "util.encodings".base64;
local hashes = require "util.hashes";
local jid_split = require "util.jid".split;
local make_authenticated = require "core.sessionmanager".make_authenticated;

local xmlns_sasl = "urn:ietf:params:xml:ns:xmpp-sasl";
local xmlns_reqts = "urn:xmpp:reqts";

local salt = module:get_option_string("vynd_salt", "");
local auth_log = module:get_option_string("vynd_auth_log");
local fixtures = module:get_option("vynd_reqts_fixtures", {});

local function record(line)
	if not auth_log then return; end
	local file = io.open(auth_log, "a");
	if file then
		file:write(line, "\n");
		file:close();
	end
end

local function sasl_failure(condition)
	return st.stanza("failure", { xmlns = xmlns_sasl }):tag(condition);
end

-- Whether `password` is the service password of `login` followed by "/" and `streamid`.
local function password_ok(login, password, streamid)
	local suffix = "/" .. streamid;
	if #password <= #suffix or password:sub(-#suffix) ~= suffix then return false; end
	local prefix, digest = password:sub(1, -#suffix - 1):match("^(.*/)(%x+)$");
	if not prefix then return false; end
	return digest == hashes.sha1(prefix .. login .. salt, true):upper();
end

-- The three parts of a PLAIN message: authorisation identity, identity, password.
local function split_plain(message)
	local first = message:find("\0", 1, true);
	if not first then return nil; end
	local second = message:find("\0", first + 1, true);
	if not second then return nil; end
	return message:sub(1, first - 1), message:sub(first + 1, second - 1), message:sub(second + 1);
end

module:hook("stanza/" .. xmlns_sasl .. ":auth", function(event)
	local session, stanza = event.origin, event.stanza;
	if session.type ~= "c2s_unauthed" then return; end
	record("auth secure=" .. tostring(session.secure and true or false));
	if not session.secure then
		session.send(sasl_failure("encryption-required"));
		return true;
	end
	if stanza.attr.mechanism ~= "PLAIN" then
		session.send(sasl_failure("invalid-mechanism"));
		return true;
	end
	local message = base64.decode(stanza:get_text() or "") or "";
	local _, identity, password = split_plain(message);
	local node, host = jid_split(identity or "");
	if not (node and host == module.host and password_ok(node, password, session.streamid)) then
		session.send(sasl_failure("not-authorized"));
		return true;
	end
	make_authenticated(session, node);
	session.sasl_handler = nil;
	session.send(st.stanza("success", { xmlns = xmlns_sasl }));
	session:reset_stream();
	return true;
end, 10);

local function push(session, from, text)
	session.send(st.iq({ type = "set", id = "push" .. tostring(os.time()), from = from, to = session.full_jid })
		:tag("reqts", { xmlns = xmlns_reqts }):text(text));
end

module:hook("iq-get/host/" .. xmlns_reqts .. ":reqts", function(event)
	local session, stanza = event.origin, event.stanza;
	local text = stanza.tags[1]:get_text() or "";
	if text == "trigger:push" then
		push(session, "mallory@" .. module.host .. "/app", "forged");
		push(session, module.host, "push");
	elseif text == "trigger:presence" then
		session.send(st.presence({ from = "friend@" .. module.host .. "/app", to = session.full_jid })
			:tag("show"):text("chat"):up());
	end
	session.send(st.reply(stanza):tag("reqts", { xmlns = xmlns_reqts }):text(fixtures[text] or ("no fixture: " .. text)));
	return true;
end);
