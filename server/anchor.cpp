namespace idlefire_server_anchor {}
