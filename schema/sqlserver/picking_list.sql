-- Tables of picking_list, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
-- Run in the program's database; run again after an upgrade, it adds the tables and indexes that are
-- missing and changes nothing else. The program never alters a production schema.
--
-- Before running it on a database in use:
-- - Each missing index is built offline over every row its table holds, which may be years of
--   rows: while it builds, every write to that table waits (the program's saves included).
--   Run it when the warehouse does not work.
-- - A UNIQUE index is not built while its table holds two rows with the same key: its CREATE
--   fails, the batches after it still run, and that index stays missing. The query in the
--   comment above each UNIQUE index lists such rows: settle them (keep one row of each key),
--   then run the script again.

IF OBJECT_ID(N'dbo.tQA2_PL_MASTER', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_PL_MASTER (
        id int IDENTITY(1,1) PRIMARY KEY,
        pl_no varchar(30) NOT NULL,
        invoice_no varchar(20) NULL,
        line_item varchar(20) NULL,
        device_type varchar(40) NULL,
        cust_po_no varchar(50) NULL,
        cust_part_no varchar(50) NULL,
        currency varchar(10) NULL,
        date_order_receive date NULL,
        cust_id varchar(10) NULL,
        cust_pl_no varchar(20) NULL,
        ship_to varchar(50) NULL,
        ship_date date NULL,
        total_ship_qty int NULL,
        unit_price decimal(12, 2) NULL,
        special_label_req varchar(1) NULL,
        si_ship_lot_no varchar(40) NULL,
        si_std_qty int NULL,
        si_split_qty int NULL,
        si_balance_qty int NULL,
        remark varchar(255) NULL,
        std_qty int NULL,
        sales_order varchar(30) NULL,
        combine_instruction varchar(200) NULL,
        created_by varchar(20) NULL,
        date_created datetime NULL,
        modified_by varchar(20) NULL,
        date_modified datetime NULL
    );
END
GO
-- Rows with the same key: SELECT pl_no, COUNT(*) FROM dbo.tQA2_PL_MASTER GROUP BY pl_no HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_MASTER') AND name = N'UX_tQA2_PL_MASTER_PL_NO')
    CREATE UNIQUE INDEX UX_tQA2_PL_MASTER_PL_NO ON dbo.tQA2_PL_MASTER (pl_no);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_MASTER') AND name = N'IX_tQA2_PL_MASTER_INVOICE_NO')
    CREATE INDEX IX_tQA2_PL_MASTER_INVOICE_NO ON dbo.tQA2_PL_MASTER (invoice_no);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_MASTER') AND name = N'IX_tQA2_PL_MASTER_CUST_PL_NO')
    CREATE INDEX IX_tQA2_PL_MASTER_CUST_PL_NO ON dbo.tQA2_PL_MASTER (cust_pl_no);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_MASTER') AND name = N'IX_tQA2_PL_MASTER_DATE_CREATED')
    CREATE INDEX IX_tQA2_PL_MASTER_DATE_CREATED ON dbo.tQA2_PL_MASTER (date_created);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_MASTER') AND name = N'IX_tQA2_PL_MASTER_CUST_PART_NO')
    CREATE INDEX IX_tQA2_PL_MASTER_CUST_PART_NO ON dbo.tQA2_PL_MASTER (cust_part_no);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_MASTER') AND name = N'IX_tQA2_PL_MASTER_REMARK')
    CREATE INDEX IX_tQA2_PL_MASTER_REMARK ON dbo.tQA2_PL_MASTER (remark);
GO

IF OBJECT_ID(N'dbo.tQA2_PL_DETAILS', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_PL_DETAILS (
        id int IDENTITY(1,1) PRIMARY KEY,
        pl_id int NOT NULL,
        ship_lot_no varchar(40) NULL,
        cust_lot_no varchar(40) NULL,
        date_code varchar(10) NULL,
        trace_code varchar(20) NULL,
        shelf_no varchar(20) NULL,
        package varchar(20) NULL,
        lead_count varchar(10) NULL,
        open_qty int NULL,
        partial_box_qty int NULL,
        ship_transfer_qty int NULL,
        balance_qty int NULL,
        total_inner_carton int NULL,
        ship_partial_box_qty int NULL,
        pack_method varchar(10) NULL,
        coo varchar(10) NULL,
        date_created datetime NULL,
        user_created varchar(20) NULL,
        date_modified datetime NULL,
        user_modified varchar(20) NULL
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_DETAILS') AND name = N'IX_tQA2_PL_DETAILS_PL_LOT')
    CREATE INDEX IX_tQA2_PL_DETAILS_PL_LOT ON dbo.tQA2_PL_DETAILS (pl_id, ship_lot_no, trace_code);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PL_DETAILS') AND name = N'IX_tQA2_PL_DETAILS_LOT')
    CREATE INDEX IX_tQA2_PL_DETAILS_LOT ON dbo.tQA2_PL_DETAILS (ship_lot_no);
GO

